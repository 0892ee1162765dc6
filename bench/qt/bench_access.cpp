// Typing into the 10 MB document while a screen reader listens (range 1) and while
// nobody does (range 0), interleaved: each step is the key, the paint and the report
// of the change to assistive technology (the accessible text brought up to date and
// compared with what was reported before). CPU time of the steps, per step.
#include <benchmark/benchmark.h>

#include <ctime>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include "control/ztedit.h"
#include "control/ztedit_access.h"
#include "ztbenchedit.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

TZTEdit& AccessEditor() {
    static TZTEdit& Edit = ZTBenchKeepEditor([] {
        auto E = ZTBenchNewEditor();
        E->SetMarkdown(ZTBenchTenMegabytes());
        ZTBenchFinishLayout(*E);
        return E;
    }());
    return Edit;
}

void BM_TypeWhileAScreenReaderListens(benchmark::State& AState) {
    TZTEdit& Edit = AccessEditor();
    const bool listening = AState.range(0) != 0;
    int64_t reports = 0;
    // The reports go to a counter instead of a bridge the offscreen platform lacks.
    if (listening) TZTEditAccess::SetEventSink([&reports](QAccessibleEvent*) { ++reports; });
    ZTBenchPlaceCaret(Edit, 1);
    // What a screen reader reads first: the whole text.
    if (listening) benchmark::DoNotOptimize(Edit.Access().Text().size());
    QApplication::processEvents();
    for (auto _ : AState) {
        const double start = CpuSeconds();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&Edit, &press);
        Edit.repaint();
        QApplication::processEvents();
        AState.SetIterationTime(CpuSeconds() - start);
    }
    TZTEditAccess::SetEventSink(nullptr);
    AState.counters["reports_per_key"] = double(reports) / double(AState.iterations());
}
BENCHMARK(BM_TypeWhileAScreenReaderListens)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

} // namespace
