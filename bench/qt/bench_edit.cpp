// The editor control on the 10 MB benchmark document, 1000 x 800 pixels, offscreen:
// loading with the first paint, typing and Enter at the start, middle and end, and
// paging through the document. Each step runs from the key event to the finished
// paint; the counters report the 50th and 99th percentile and the slowest step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "control/ztedit.h"
#include "ztbenchdoc.h"

namespace {

using TClock = std::chrono::steady_clock;

const std::string& TenMegabytes() {
    static const std::string Text = ZTBenchMarkdown(10u << 20);
    return Text;
}

std::unique_ptr<TZTEdit> NewEditor() {
    auto Edit = std::make_unique<TZTEdit>();
    Edit->resize(1000, 800);
    Edit->show();
    Edit->setFocus();
    QApplication::processEvents();
    return Edit;
}

// One editor with the document loaded, shared by the stepping benchmarks.
TZTEdit& LoadedEditor() {
    static std::unique_ptr<TZTEdit> Edit = [] {
        auto E = NewEditor();
        E->SetMarkdown(TenMegabytes());
        E->repaint();
        return E;
    }();
    return *Edit;
}

double SecondsSince(TClock::time_point AStart) {
    return std::chrono::duration<double>(TClock::now() - AStart).count();
}

// Sends one key press and paints; the seconds it took.
double Step(TZTEdit& AEdit, Qt::Key AKey, const QString& AText,
            Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    const auto Start = TClock::now();
    QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(&AEdit, &Press);
    AEdit.repaint();
    return SecondsSince(Start);
}

void ReportSteps(benchmark::State& AState, std::vector<double> ASteps) {
    if (ASteps.empty()) return;
    std::sort(ASteps.begin(), ASteps.end());
    const auto At = [&](double AQuantile) {
        return ASteps[size_t(AQuantile * double(ASteps.size() - 1))] * 1e3;
    };
    AState.counters["p50_ms"] = At(0.5);
    AState.counters["p99_ms"] = At(0.99);
    AState.counters["max_ms"] = ASteps.back() * 1e3;
    AState.counters["steps"] = double(ASteps.size());
}

void BM_LoadAndFirstPaint(benchmark::State& AState) {
    const std::string& Text = TenMegabytes();
    double Reading = 0, Painting = 0;
    for (auto _ : AState) {
        auto Edit = NewEditor();
        const auto Start = TClock::now();
        Edit->SetMarkdown(Text);
        const auto Read = TClock::now();
        Edit->repaint();
        Reading += std::chrono::duration<double>(Read - Start).count();
        Painting += SecondsSince(Read);
        AState.SetIterationTime(SecondsSince(Start));
    }
    // Reading the Markdown, then the first paint with the whole layout.
    AState.counters["read_ms"] = Reading * 1e3 / double(AState.iterations());
    AState.counters["layout_paint_ms"] = Painting * 1e3 / double(AState.iterations());
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(Text.size()));
}
BENCHMARK(BM_LoadAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Places the caret at the start (0), in the middle (1) or at the end (2).
void PlaceCaret(TZTEdit& AEdit, int64_t AWhere) {
    TZTEditCore& Core = AEdit.Core();
    const int32_t Blocks = AEdit.Document().Count();
    const int32_t Block = AWhere == 0 ? 0 : AWhere == 1 ? Blocks / 2 : Blocks - 1;
    Core.SetCaret(ZTPos(Block, 0, 0), false);
    AEdit.AfterOperation();
    AEdit.repaint();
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
