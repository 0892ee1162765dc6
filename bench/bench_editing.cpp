// Editing steps in the middle of large documents, each followed by its undo:
// their cost must not grow with the document, and Enter or a format change in a
// long bullet list must not grow with the list.
#include <malloc.h>

#include <benchmark/benchmark.h>

#include "editing/ztedcore.h"

namespace {

const char* const Sentence = "Ein ganz gewoehnlicher Absatz mit einigen Woertern darin.";

void FillParagraphs(TZTDocument& ADoc, int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) ADoc.AddBlock(mbParagraph).Runs.AddText(Sentence, {}, "");
}

void FillBulletList(TZTDocument& ADoc, int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) ADoc.AddBlock(mbListItem).Runs.AddText("Punkt", {}, "");
}

// Runs AStep followed by Undo at the middle of a document, caret in mid-text.
template <typename TStep>
void StepAndUndo(benchmark::State& AState, void (*AFill)(TZTDocument&, int32_t), TStep AStep) {
    TZTDocument doc;
    AFill(doc, int32_t(AState.range(0)));
    TZTEditCore core(doc);
    const int32_t mid = doc.Count() / 2;
    for (auto _ : AState) {
        core.SetCaret(ZTPos(mid, 0, 3), false);
        AStep(core);
        core.Undo();
    }
    if (doc.Blocks(mid).Runs.CharCount() == 0) AState.SkipWithError("document damaged");
}

void BM_TypeCharAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillParagraphs, [](TZTEditCore& C) { C.InsertText("x"); });
}

void BM_EnterAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillParagraphs, [](TZTEditCore& C) { C.InsertEnter(); });
}

void BM_BackspaceAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillParagraphs, [](TZTEditCore& C) { C.Backspace(false); });
}

void BM_EnterInBulletListAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillBulletList, [](TZTEditCore& C) { C.InsertEnter(); });
}

// The middle item becomes a paragraph, splitting the list in two.
void BM_ToggleFormatInBulletListAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillBulletList, [](TZTEditCore& C) { C.ToggleBlockFormat(bfBulletList); });
}

// The middle item becomes a numbered item between bullets.
void BM_NumberItemInBulletListAndUndo(benchmark::State& AState) {
    StepAndUndo(AState, FillBulletList, [](TZTEditCore& C) { C.SetBlockFormat(bfNumberList); });
}

// Heap taken by the undo history after 1,000 typed characters (words and spaces)
// in the middle of the document.
void BM_UndoMemoryAfterTyping(benchmark::State& AState) {
    for (auto _ : AState) {
        AState.PauseTiming();
        TZTDocument doc;
        FillParagraphs(doc, int32_t(AState.range(0)));
        TZTEditCore core(doc);
        core.SetCaret(ZTPos(doc.Count() / 2, 0, 3), false);
        const size_t before = mallinfo2().uordblks;
        AState.ResumeTiming();
        for (int32_t i = 0; i < 1000; ++i) core.InsertText(i % 6 == 5 ? " " : "w");
        AState.PauseTiming();
        const size_t docGrowth = 1000; // the typed bytes themselves
        AState.counters["undo_bytes"] = double(mallinfo2().uordblks - before - docGrowth);
        AState.counters["undo_steps"] = core.UndoStack().Count();
        AState.ResumeTiming();
    }
}

// A form of AState.range(0) paragraphs with a gap "Zwilling" at a quarter and at
// three quarters of the document, and a gap "Einzeln" in the middle.
void FillForm(TZTDocument& ADoc, int32_t ACount) {
    FillParagraphs(ADoc, ACount);
    auto addGap = [&ADoc](int32_t ABlock, const char* AName) {
        ADoc.Blocks(ABlock).Runs.Insert(0, std::make_unique<TZTRun>(mrGap, AName));
    };
    addGap(ACount / 4, "Zwilling");
    addGap(ACount / 4 * 3, "Zwilling");
    addGap(ACount / 2, "Einzeln");
}

// Typing into a gap letter by letter: each value change is one merged undo step.
void GapTyping(benchmark::State& AState, int32_t ABlock) {
    TZTDocument doc;
    FillForm(doc, int32_t(AState.range(0)));
    TZTEditCore core(doc);
    const TZTPos gap = ZTPos(ABlock, 0, 0);
    core.SetCaret(gap, false);
    std::string value;
    for (auto _ : AState) {
        value = value.size() >= 20 ? "w" : value + "w";
        core.SetGapValue(gap, value);
    }
    if (core.ChipRunAt(gap)->Value != value) AState.SkipWithError("gap not filled");
}

void BM_GapTypingWithFarTwin(benchmark::State& AState) {
    GapTyping(AState, int32_t(AState.range(0)) / 4);
}

void BM_GapTypingWithoutTwin(benchmark::State& AState) {
    GapTyping(AState, int32_t(AState.range(0)) / 2);
}

// The closing asterisk of "**fett**" typed at the end of the document: the typed
// character and its conversion to bold, then both undone.
void BM_TypedBoldAtDocumentEnd(benchmark::State& AState) {
    TZTDocument doc;
    FillParagraphs(doc, int32_t(AState.range(0)));
    doc.Blocks(doc.Count() - 1).Runs.AddText(" **fett*", {}, "");
    TZTEditCore core(doc);
    const TZTPos end = core.LastTextPos();
    for (auto _ : AState) {
        core.SetCaret(end, false);
        core.InsertText("*");
        core.Undo();
        core.Undo();
    }
    core.SetCaret(end, false);
    core.InsertText("*");
    if (!doc.Blocks(doc.Count() - 1).Runs[1].Styles.Has(misBold))
        AState.SkipWithError("no conversion");
}

} // namespace

BENCHMARK(BM_GapTypingWithFarTwin)->Arg(100000);
BENCHMARK(BM_GapTypingWithoutTwin)->Arg(100000);
BENCHMARK(BM_TypedBoldAtDocumentEnd)->Arg(1000)->Arg(100000);
BENCHMARK(BM_TypeCharAndUndo)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EnterAndUndo)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BackspaceAndUndo)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EnterInBulletListAndUndo)->Arg(100)->Arg(10000);
BENCHMARK(BM_ToggleFormatInBulletListAndUndo)->Arg(100)->Arg(10000);
BENCHMARK(BM_NumberItemInBulletListAndUndo)->Arg(100)->Arg(10000);
BENCHMARK(BM_UndoMemoryAfterTyping)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
