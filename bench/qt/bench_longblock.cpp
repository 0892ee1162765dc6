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

struct TLongBlockKey {
    Qt::Key Key;
    const char* Text;
    Qt::KeyboardModifiers Modifiers;
};

// Arguments: the block (0 paragraph, 1 code block) and the key: x, Enter, Backspace, a
// blank, Ctrl+Backspace, Ctrl+Left.
void BM_LongBlockKey(benchmark::State& AState) {
    static const TLongBlockKey Keys[] = {{Qt::Key_X, "x", Qt::NoModifier},
                                         {Qt::Key_Return, "\r", Qt::NoModifier},
                                         {Qt::Key_Backspace, "", Qt::NoModifier},
                                         {Qt::Key_Space, " ", Qt::NoModifier},
                                         {Qt::Key_Backspace, "", Qt::ControlModifier},
                                         {Qt::Key_Left, "", Qt::ControlModifier}};
    TZTEdit& Edit = LongBlockEditor(int(AState.range(0)));
    const TLongBlockKey& K = Keys[AState.range(1)];
    for (auto _ : AState)
        AState.SetIterationTime(
            ZTBenchKeyStep(Edit, K.Key, QString::fromUtf8(K.Text), K.Modifiers));
}
BENCHMARK(BM_LongBlockKey)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
