// The PDF writer on the benchmark document with pictures and gaps: 100 pages flat and
// as a form, and documents of growing size up to the whole 10 MB (the time per page
// stays flat). Qt's own PDF output of the same text is compared in ztbench_qt.
#include "ztbenchdoc.h"
#include "ztbenchpdf.h"

namespace {

void BM_Pdf_100Pages_Flat(benchmark::State& AState) {
    ZTBenchWritePdf(AState, ZT_BENCH_PDF_100_PAGES, pmFlat);
}
BENCHMARK(BM_Pdf_100Pages_Flat)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_Pdf_100Pages_Form(benchmark::State& AState) {
    ZTBenchWritePdf(AState, ZT_BENCH_PDF_100_PAGES, pmForm);
}
BENCHMARK(BM_Pdf_100Pages_Form)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// 1, 2.5, 5 and 10 MB of Markdown.
void BM_Pdf_Growing(benchmark::State& AState) {
    ZTBenchWritePdf(AState, size_t(AState.range(0)) << 10, pmFlat);
}
BENCHMARK(BM_Pdf_Growing)
    ->Arg(1024)
    ->Arg(2560)
    ->Arg(5120)
    ->Arg(10240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
