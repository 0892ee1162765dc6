// HTML import of the benchmark document exported as a page of 1 MB and 4 MB,
// side by side with QTextDocument::setHtml on the same input.
#include <benchmark/benchmark.h>

#include <QTextDocument>

#include "clipboard/zthtmlin.h"
#include "export/zthtml.h"
#include "model/ztparser.h"
#include "ztbenchdoc.h"

namespace {

// A page of about AMegabytes: the export of a Markdown document grown until it fits.
const std::string& Page(int64_t AMegabytes) {
    static std::string Pages[5];
    std::string& page = Pages[AMegabytes];
    if (page.empty()) {
        const size_t limit = size_t(AMegabytes) << 20;
        size_t bytes = limit / 4;
        for (;;) {
            TZTDocument doc;
            ZTParseMarkdown(ZTBenchMarkdown(bytes), doc, true);
            std::string next = ZTHtmlPage(ZTToHtml(doc), "Benchmark", ZT_HTML_PAGE_CSS);
            if (next.size() > limit) break;
            page = std::move(next);
            bytes += bytes / 16;
        }
    }
    return page;
}

void BM_HtmlImport(benchmark::State& AState) {
    const std::string& html = Page(AState.range(0));
    for (auto _ : AState) {
        TZTDocument doc;
        ZTParseHtml(html, doc);
        benchmark::DoNotOptimize(doc.Count());
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(html.size()));
}
BENCHMARK(BM_HtmlImport)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_HtmlImportQtSetHtml(benchmark::State& AState) {
    const QString html = QString::fromStdString(Page(AState.range(0)));
    for (auto _ : AState) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(Page(AState.range(0)).size()));
}
BENCHMARK(BM_HtmlImportQtSetHtml)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
