/*
 * Writes the PDF of a cached parsed document once per benchmark iteration, then reports the page
 * count, file size and time per page from the last file.
 */
#include "ztbenchpdf.h"

#include <map>
#include <memory>
#include <sstream>

#include "export/ztpdf.h"
#include "model/ztparser.h"
#include "ztbenchdoc.h"

namespace {

const TZTDocument& PdfDocument(size_t ABytes) {
    // Parsing is kept out of the timed loop and happens once for each size across all benchmarks
    // that use it.
    static std::map<size_t, std::unique_ptr<TZTDocument>> docs;
    std::unique_ptr<TZTDocument>& doc = docs[ABytes];
    if (!doc) {
        doc = std::make_unique<TZTDocument>();
        ZTParseMarkdown(ZTBenchPdfMarkdown(ABytes), *doc, true);
    }
    return *doc;
}

} // namespace

void ZTBenchPdfCounters(benchmark::State& AState, std::string_view AFile) {
    int64_t pages = 0;
    for (size_t at = AFile.find("/Type /Page"); at != std::string_view::npos;
         at = AFile.find("/Type /Page", at + 1))
        pages += at + 11 < AFile.size() && AFile[at + 11] != 's';
    AState.counters["pages"] = double(pages);
    AState.counters["file_kB"] = double(AFile.size()) / 1024;
    // An invariant rate of pages per second, inverted, reports the seconds per page.
    AState.counters["per_page"] = benchmark::Counter(
        double(pages), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ZTBenchWritePdf(benchmark::State& AState, size_t ABytes, TZTPdfMode AMode) {
    const TZTDocument& doc = PdfDocument(ABytes);
    TZTPdfOptions options = ZTPdfDefaultOptions();
    options.ImageBasePath = ZT_BENCH_PICTURES;
    std::string file;
    for (auto _ : AState) {
        std::ostringstream out;
        ZTWritePdf(doc, out, options, AMode);
        file = std::move(out).str();
    }
    ZTBenchPdfCounters(AState, file);
}
