// The editor control on the 10 MB benchmark document, 1000 x 800 pixels, offscreen:
// loading with the first paint, typing and Enter at the start, middle and end, and
// paging through the document. Each step runs from the key event to the finished
// paint; the counters report the 50th and 99th percentile and the slowest step.
// The load runs in a fresh editor each time; the first one pays the process's page faults.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

#include "control/ztfindbar.h"
#include "ztbenchedit.h"

namespace {

// The editor the stepping benchmarks share, with the document loaded.
TZTEdit& LoadedEditor() {
    static TZTEdit& Edit = ZTBenchKeepEditor([] {
        auto E = ZTBenchNewEditor();
        E->SetMarkdown(ZTBenchTenMegabytes());
        E->repaint();
        ZTBenchFinishLayout(*E);
        return E;
    }());
    return Edit;
}

double Step(TZTEdit& AEdit, Qt::Key AKey, const QString& AText,
            Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    return ZTBenchKeyStep(AEdit, AKey, AText, AModifiers);
}

void ReportSteps(benchmark::State& AState, std::vector<double> ASteps) {
    if (ASteps.empty()) return;
    const TZTStepStats S = ZTBenchStats(std::move(ASteps));
    AState.counters["p50_ms"] = S.P50Ms;
    AState.counters["p99_ms"] = S.P99Ms;
    AState.counters["max_ms"] = S.MaxMs;
    AState.counters["steps"] = double(S.Steps);
}

void BM_LoadAndFirstPaint(benchmark::State& AState) {
    const std::string& Text = ZTBenchTenMegabytes();
    double Reading = 0, Painting = 0, Finishing = 0;
    for (auto _ : AState) {
        auto Edit = ZTBenchNewEditor();
        const auto Start = TZTBenchClock::now();
        Edit->SetMarkdown(Text);
        const auto Read = TZTBenchClock::now();
        Edit->repaint();
        Reading += std::chrono::duration<double>(Read - Start).count();
        Painting += ZTBenchSecondsSince(Read);
        AState.SetIterationTime(ZTBenchSecondsSince(Start));
        Finishing += ZTBenchFinishLayout(*Edit);
    }
    // Reading the Markdown, the first paint, then the rest of the layout in the background.
    const double Runs = double(AState.iterations());
    AState.counters["read_ms"] = Reading * 1e3 / Runs;
    AState.counters["first_paint_ms"] = Painting * 1e3 / Runs;
    AState.counters["layout_done_ms"] = (Painting + Finishing) * 1e3 / Runs;
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(Text.size()));
}
BENCHMARK(BM_LoadAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PlaceCaret(TZTEdit& AEdit, int64_t AWhere) {
    ZTBenchPlaceCaret(AEdit, int(AWhere));
}

// One key per iteration at the caret place of range(0), each step reported.
void PressKeys(benchmark::State& AState, Qt::Key AKey, const QString& AText) {
    TZTEdit& Edit = LoadedEditor();
    PlaceCaret(Edit, AState.range(0));
    std::vector<double> Steps;
    for (auto _ : AState) {
        const double Seconds = Step(Edit, AKey, AText);
        Steps.push_back(Seconds);
        AState.SetIterationTime(Seconds);
    }
    ReportSteps(AState, std::move(Steps));
}

void BM_TypeCharacters(benchmark::State& AState) {
    PressKeys(AState, Qt::Key_X, QStringLiteral("x"));
}
BENCHMARK(BM_TypeCharacters)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(200);

void BM_PressEnter(benchmark::State& AState) {
    PressKeys(AState, Qt::Key_Return, QStringLiteral("\r"));
}
BENCHMARK(BM_PressEnter)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(20);

// Ctrl+V of a 10-paragraph fragment in the middle (from the clipboard's private
// flavour, as a copy in the editor leaves it), undone after each step.
void BM_PasteFragmentInMiddle(benchmark::State& AState) {
    TZTEdit& Edit = LoadedEditor();
    std::string Fragment;
    for (int I = 0; I < 10; ++I)
        Fragment += "Ein **eingefügter** Absatz mit [Verweis](https://e.x).\n\n";
    QGuiApplication::clipboard()->clear();
    auto* Data = new QMimeData;
    Data->setData("application/x-tztedit-markdown", QByteArray::fromStdString(Fragment));
    QGuiApplication::clipboard()->setMimeData(Data);
    PlaceCaret(Edit, 1);
    std::vector<double> Steps;
    for (auto _ : AState) {
        const double Seconds = Step(Edit, Qt::Key_V, QString(), Qt::ControlModifier);
        Steps.push_back(Seconds);
        AState.SetIterationTime(Seconds);
        AState.PauseTiming();
        Edit.Undo();
        Edit.repaint();
        AState.ResumeTiming();
    }
    ReportSteps(AState, std::move(Steps));
}
BENCHMARK(BM_PasteFragmentInMiddle)->UseManualTime()->Iterations(50);

// Page Down from the start to the end of the document, one paint per page.
void BM_PageThroughDocument(benchmark::State& AState) {
    TZTEdit& Edit = LoadedEditor();
    std::vector<double> Steps;
    for (auto _ : AState) {
        PlaceCaret(Edit, 0);
        double Total = 0;
        while (!Edit.IsAtEnd()) {
            const double Seconds = Step(Edit, Qt::Key_PageDown, QString());
            Steps.push_back(Seconds);
            Total += Seconds;
        }
        AState.SetIterationTime(Total);
    }
    ReportSteps(AState, std::move(Steps));
}
BENCHMARK(BM_PageThroughDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Typing "Absatz" into the find bar's search field, over and over: each key starts
// the search anew and the document is searched in slices between the keys. A key
// step runs from the key event to the editor's paint; after each key the event loop
// runs for 30 ms, and each of its turns (a search slice, a paint) is a frame of its own.
void BM_TypeInSearchField(benchmark::State& AState) {
    TZTEdit& Edit = LoadedEditor();
    PlaceCaret(Edit, 1);
    Edit.ShowFind(false);
    QLineEdit& Field = *Edit.FindBar()->SearchField();
    const QString Word = QStringLiteral("Absatz");
    std::vector<double> Keys, Turns;
    int Typed = 0;
    for (auto _ : AState) {
        if (Typed % Word.size() == 0) {
            AState.PauseTiming();
            Field.clear();
            QApplication::processEvents();
            AState.ResumeTiming();
        }
        const QChar C = Word[Typed++ % Word.size()];
        const auto Start = TZTBenchClock::now();
        ZTBenchKeyStep(Field, Qt::Key(C.toUpper().unicode()), QString(C));
        Edit.repaint();
        const double Seconds = ZTBenchSecondsSince(Start);
        Keys.push_back(Seconds);
        AState.SetIterationTime(Seconds);
        const auto Idle = TZTBenchClock::now();
        while (ZTBenchSecondsSince(Idle) < 0.03) {
            const auto Turn = TZTBenchClock::now();
            QApplication::processEvents();
            Turns.push_back(ZTBenchSecondsSince(Turn));
        }
    }
    Edit.FindBar()->Close();
    const TZTStepStats Frames = ZTBenchStats(std::move(Turns));
    AState.counters["frame_p99_ms"] = Frames.P99Ms;
    AState.counters["frame_max_ms"] = Frames.MaxMs;
    ReportSteps(AState, std::move(Keys));
}
BENCHMARK(BM_TypeInSearchField)->UseManualTime()->Iterations(60);

} // namespace
