// Typing into the 10 MB document with and without the recovery journal (range 0: off,
// 1: on), a key every 20 ms for three seconds in the middle of the document, so that
// the journal's first write falls inside the typing. Reported: the key steps (key
// event to finished paint), the longest stretch of other work between two keys (the
// journal's copying slices run there), and for the journal the time from the last key
// until its journal is on disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "control/ztedit.h"
#include "control/ztrecovery.h"
#include "ztbenchdoc.h"
#include "ztbenchedit.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point AStart) {
    return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

// Resident memory in MB.
double ResidentMb() {
    std::ifstream Statm("/proc/self/statm");
    long Pages = 0, Resident = 0;
    Statm >> Pages >> Resident;
    return double(Resident) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

TZTEdit& JournalEditor() {
    static TZTEdit& Edit = ZTBenchKeepEditor([] {
        // The journals of this run go to a folder of its own.
        const std::string State = (std::filesystem::temp_directory_path() /
                                   ("ztbench-state-" + std::to_string(::getpid())))
                                      .string();
        ::setenv("XDG_STATE_HOME", State.c_str(), 1);
        auto E = std::make_unique<TZTEdit>();
        E->resize(1000, 800);
        E->show();
        E->setFocus();
        E->SetMarkdown(ZTBenchMarkdown(10u << 20));
        E->SetFileName(State + "/zehn-mb.md");
        E->repaint();
        E->Core().SetCaret(ZTPos(E->Document().Count() / 2, 0, 0), false);
        E->AfterOperation();
        E->repaint();
        return E;
    }());
    return Edit;
}

double Percentile(std::vector<double> AValues, double AQuantile) {
    if (AValues.empty()) return 0;
    std::sort(AValues.begin(), AValues.end());
    return AValues[size_t(AQuantile * double(AValues.size() - 1))];
}

void BM_TypeWithJournal(benchmark::State& AState) {
    TZTEdit& Edit = JournalEditor();
    Edit.SetRecovery(AState.range(0) != 0);
    TZTRecovery& Journal = Edit.RecoveryJournal();
    std::vector<double> Keys, Between, Latency;
    const double RssBefore = ResidentMb();
    for (auto _ : AState) {
        const auto Start = TClock::now();
        for (int I = 0; I < 150; ++I) {
            const auto KeyStart = TClock::now();
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&Edit, &Press);
            Edit.repaint();
            Keys.push_back(MsSince(KeyStart));
            double Work = 0;
            while (MsSince(KeyStart) < 20) {
                const auto Slice = TClock::now();
                QApplication::processEvents();
                Work = std::max(Work, MsSince(Slice));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            Between.push_back(Work);
        }
        const auto LastKey = TClock::now();
        if (Edit.Recovery()) {
            while (Journal.Pending()) {
                QApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Latency.push_back(MsSince(LastKey));
        }
        AState.SetIterationTime(MsSince(Start) / 1e3);
    }
    AState.counters["key_p50_ms"] = Percentile(Keys, 0.5);
    AState.counters["key_p99_ms"] = Percentile(Keys, 0.99);
    AState.counters["key_max_ms"] = Percentile(Keys, 1);
    AState.counters["between_max_ms"] = Percentile(Between, 1);
    AState.counters["journal_latency_ms"] = Percentile(Latency, 1);
    AState.counters["rss_growth_mb"] = ResidentMb() - RssBefore;
}
// Off and on alternate, so both see the same machine load.
BENCHMARK(BM_TypeWithJournal)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
