#pragma once
// Our PDF writer on the benchmark document with pictures, shared by ztbench and the
// side-by-side comparison with Qt in ztbench_qt.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>

#include "export/ztpdfmode.h"

// Writes the PDF of ZTBenchPdfMarkdown(ABytes) once per iteration and reports the page
// count, the file size and the time per page.
void ZTBenchWritePdf(benchmark::State& AState, size_t ABytes, TZTPdfMode AMode);
// Counters every PDF benchmark reports: pages (page objects in the file), file size,
// time per page.
void ZTBenchPdfCounters(benchmark::State& AState, std::string_view AFile);
