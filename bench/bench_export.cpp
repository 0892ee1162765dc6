// Export of the 10 MB benchmark document to every output, next to the reader on
// the same text; and the form page over growing numbers of gaps.
#include <benchmark/benchmark.h>

#include "export/ztaccesstext.h"
#include "export/zthtml.h"
#include "export/zthtmlform.h"
#include "export/ztplaintext.h"
#include "model/ztparser.h"
#include "ztbenchdoc.h"

namespace {

constexpr size_t DocBytes = 10 * 1024 * 1024;

const std::string& BenchMarkdown() {
    static const std::string markdown = ZTBenchMarkdown(DocBytes);
    return markdown;
}

const TZTDocument& BenchDocument() {
    static const TZTDocument* doc = [] {
        auto* d = new TZTDocument;
        ZTParseMarkdown(BenchMarkdown(), *d, true);
        return d;
    }();
    return *doc;
}

void SetBytes(benchmark::State& AState) {
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(BenchMarkdown().size()));
}

void BM_ExportReference_Read(benchmark::State& AState) {
    for (auto _ : AState) {
        TZTDocument doc;
        ZTParseMarkdown(BenchMarkdown(), doc, true);
        benchmark::DoNotOptimize(doc.Count());
    }
    SetBytes(AState);
}
BENCHMARK(BM_ExportReference_Read)->Unit(benchmark::kMillisecond);

// Times AExport after one untimed run. The first large output in a process comes
// from fresh pages and decides where the allocator puts the later ones, so that a
// cold figure depended on what ran before (the HTML fragment: 150 ms alone, 48 ms
// after the reader); after the warm-up every export starts from the same state.
template <typename TExport> void TimeWarm(benchmark::State& AState, TExport AExport) {
    benchmark::DoNotOptimize(AExport());
    for (auto _ : AState) benchmark::DoNotOptimize(AExport());
    SetBytes(AState);
}

void BM_Export_HtmlFragment(benchmark::State& AState) {
    const TZTDocument& doc = BenchDocument();
    TimeWarm(AState, [&] { return ZTToHtml(doc); });
}
BENCHMARK(BM_Export_HtmlFragment)->Unit(benchmark::kMillisecond);

void BM_Export_HtmlPage(benchmark::State& AState) {
    const TZTDocument& doc = BenchDocument();
    TimeWarm(AState, [&] { return ZTHtmlPage(ZTToHtml(doc), "Benchmark", ZT_HTML_PAGE_CSS); });
}
BENCHMARK(BM_Export_HtmlPage)->Unit(benchmark::kMillisecond);

void BM_Export_PlainText(benchmark::State& AState) {
    const TZTDocument& doc = BenchDocument();
    TimeWarm(AState, [&] { return ZTToPlainText(doc); });
}
BENCHMARK(BM_Export_PlainText)->Unit(benchmark::kMillisecond);

// The plain text with its map to document positions, as a screen reader reads it:
// what each change costs while assistive technology listens.
void BM_Export_AccessText(benchmark::State& AState) {
    const TZTDocument& doc = BenchDocument();
    for (auto _ : AState) benchmark::DoNotOptimize(TZTAccessText(doc).Length());
    SetBytes(AState);
}
BENCHMARK(BM_Export_AccessText)->Unit(benchmark::kMillisecond);

// A character typed into a paragraph in the middle of the document while a screen
// reader listens: the accessible text follows the change instead of being written
// again (BM_Export_AccessText).
void BM_Export_AccessTextTyping(benchmark::State& AState) {
    TZTDocument doc;
    ZTParseMarkdown(BenchMarkdown(), doc, true);
    int32_t block = doc.Count() / 2;
    while (block < doc.Count() && doc.Blocks(block).Kind != mbParagraph) ++block;
    TZTRunList& runs = doc.Blocks(block).Runs;
    TZTAccessText text(doc);
    for (auto _ : AState) {
        runs.AddText("x", {}, "");
        text.Changed(block, 1, 1);
        benchmark::DoNotOptimize(text.Length());
    }
}
BENCHMARK(BM_Export_AccessTextTyping)->Unit(benchmark::kMillisecond);

void BM_Export_FormPage(benchmark::State& AState) {
    const TZTDocument& doc = BenchDocument();
    const TZTHtmlFormOptions options = ZTHtmlFormDefaultOptions();
    TimeWarm(AState, [&] { return ZTHtmlFormPage(doc, options, "Benchmark"); });
}
BENCHMARK(BM_Export_FormPage)->Unit(benchmark::kMillisecond);

// One paragraph per gap, each with some text before and after it.
void BM_Export_FormPageGaps(benchmark::State& AState) {
    TZTDocument doc;
    for (int64_t i = 0; i < AState.range(0); ++i) {
        TZTRunList& runs = doc.AddBlock(mbParagraph).Runs;
        runs.AddText("Feld " + std::to_string(i) + ": ", {}, "");
        TZTRun& gap = runs.Add(std::make_unique<TZTRun>(mrGap, "Name " + std::to_string(i)));
        gap.Value = i % 2 ? "Wert" : "";
        gap.Required = i % 3 == 0;
        runs.AddText(" und etwas Text danach.", {}, "");
    }
    const TZTHtmlFormOptions options = ZTHtmlFormDefaultOptions();
    for (auto _ : AState) benchmark::DoNotOptimize(ZTHtmlFormPage(doc, options, "Formular"));
    AState.SetComplexityN(AState.range(0));
}
BENCHMARK(BM_Export_FormPageGaps)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
