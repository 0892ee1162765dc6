// Copy and paste of the whole 10 MB benchmark document through the private
// Markdown flavour, as the control does it: the copy (fragment, Markdown, plain
// text and HTML), and the paste of that Markdown at the document's end.
#include <benchmark/benchmark.h>

#include "editing/ztedcore.h"
#include "export/zthtml.h"
#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "ztbenchdoc.h"

namespace {

const std::string& TenMegabytes() {
    static const std::string Text = ZTBenchMarkdown(10u << 20);
    return Text;
}

// range(0): 0 the whole copy, 1 the fragment only, 2 its Markdown, 3 its HTML, 4 the plain text.
void BM_CopyWholeDocument(benchmark::State& AState) {
    TZTDocument doc;
    ZTParseMarkdown(TenMegabytes(), doc, true);
    TZTEditCore core(doc);
    core.SelectAll();
    TZTDocument copied;
    core.CopySelectionTo(copied);
    const int64_t part = AState.range(0);
    for (auto _ : AState) {
        if (part <= 1) {
            TZTDocument frag;
            core.CopySelectionTo(frag);
            benchmark::DoNotOptimize(frag.Count());
        }
        if (part == 0 || part == 2) benchmark::DoNotOptimize(ZTWriteMarkdown(copied));
        if (part == 0 || part == 3) benchmark::DoNotOptimize(ZTFragmentHtml(copied));
        if (part == 0 || part == 4) benchmark::DoNotOptimize(core.SelectedPlainText());
    }
}
BENCHMARK(BM_CopyWholeDocument)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteWholeDocumentAtEnd(benchmark::State& AState) {
    TZTDocument doc;
    ZTParseMarkdown(TenMegabytes(), doc, true);
    TZTEditCore core(doc);
    for (auto _ : AState) {
        core.MoveDocument(true, false);
        TZTDocument frag;
        ZTParseMarkdown(TenMegabytes(), frag, true);
        core.InsertFragment(&frag);
        AState.PauseTiming();
        core.Undo();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_PasteWholeDocumentAtEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
