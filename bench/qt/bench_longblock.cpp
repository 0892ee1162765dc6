// Keys inside one long block: a 1 MB paragraph and a 10,000-line code block, each
// alone in its document, the caret in the middle. Each block kind gets its own editor,
// so the figures do not depend on what ran before.
#include <benchmark/benchmark.h>

#include "ztbenchedit.h"

namespace {

TZTEdit& LongBlockEditor(int AKind) {
    static TZTEdit* Editors[2] = {};
    if (!Editors[AKind]) {
        auto Edit = ZTBenchNewEditor();
        Edit->SetMarkdown(AKind == 0 ? ZTBenchLongParagraph() : ZTBenchLongCodeBlock());
        ZTBenchFinishLayout(*Edit);
        ZTBenchCaretInMiddleOfFirstBlock(*Edit);
        Editors[AKind] = &ZTBenchKeepEditor(std::move(Edit));
    }
    return *Editors[AKind];
}

// Arguments: the block (0 paragraph, 1 code block) and the key (0 x, 1 Enter, 2 Backspace).
void BM_LongBlockKey(benchmark::State& AState) {
    TZTEdit& Edit = LongBlockEditor(int(AState.range(0)));
    const int Key = int(AState.range(1));
    for (auto _ : AState) {
        const double Seconds = Key == 0 ? ZTBenchKeyStep(Edit, Qt::Key_X, QStringLiteral("x"))
                               : Key == 1
                                   ? ZTBenchKeyStep(Edit, Qt::Key_Return, QStringLiteral("\r"))
                                   : ZTBenchKeyStep(Edit, Qt::Key_Backspace, QString());
        AState.SetIterationTime(Seconds);
    }
}
BENCHMARK(BM_LongBlockKey)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
