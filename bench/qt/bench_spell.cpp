// Spell checking in the editor with the German dictionary, on the 10 MB benchmark
// document, 1000 x 800 pixels, offscreen: checking the visible page after a change
// (goal 5 ms) and the whole document in background slices (goal: no slice over 16 ms,
// done within a few seconds). Wall and CPU times per step; the background pass runs
// with remembered word verdicts (warm) and with none (cold: a dictionary set afresh);
// typing while the first pass runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "control/ztedit.h"
#include "control/zthunspell.h"
#include "control/ztspelling.h"
#include "ztbenchdoc.h"

namespace {

using TClock = std::chrono::steady_clock;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(TClock::now().time_since_epoch()).count();
}

TZTEdit& SpellEditor() {
    static std::unique_ptr<TZTEdit> Edit = [] {
        auto E = std::make_unique<TZTEdit>();
        E->resize(1000, 800);
        E->show();
        E->setFocus();
        E->SetMarkdown(ZTBenchMarkdown(10u << 20));
        E->SetSpellLanguage("de_DE");
        E->repaint();
        E->Spelling().Complete();
        // The window's first events are no part of any step.
        QApplication::processEvents();
        return E;
    }();
    return *Edit;
}

// About 10 MB of paragraphs of words drawn from the German dictionary's own word list
// (stems without their affix flags), one in twenty misspelt by a dropped letter: far
// more distinct words than the benchmark document, as real letters have.
std::string ManyWordsMarkdown() {
    std::vector<std::string> words;
    std::ifstream dic("/usr/share/hunspell/de_DE.dic");
    for (std::string line; std::getline(dic, line);) {
        const std::string stem = line.substr(0, line.find('/'));
        if (!stem.empty() && stem.find_first_of("0123456789.#\t ") == std::string::npos)
            words.push_back(stem);
    }
    if (words.empty()) words.push_back("Wort");
    std::mt19937 rng(7);
    std::string md;
    while (md.size() < (10u << 20)) {
        for (int i = 0; i < 60; ++i) {
            std::string w = words[rng() % words.size()];
            if (rng() % 20 == 0 && w.size() > 3) w.erase(w.size() / 2, 1);
            md += w + (i % 12 == 11 ? ". " : " ");
        }
        md += "\n\n";
    }
    return md;
}

TZTEdit& ManyWordsEditor() {
    static std::unique_ptr<TZTEdit> Edit = [] {
        auto E = std::make_unique<TZTEdit>();
        E->resize(1000, 800);
        E->show();
        E->SetMarkdown(ManyWordsMarkdown());
        E->SetSpellLanguage("de_DE");
        E->repaint();
        QApplication::processEvents();
        return E;
    }();
    return *Edit;
}

// A fresh dictionary binding: every word is asked again.
void ForgetVerdicts(TZTEdit& AEdit) {
    AEdit.SetSpellLanguage("");
    AEdit.SetSpellLanguage("de_DE");
}

void PlaceCaretInMiddle(TZTEdit& AEdit) {
    AEdit.Core().SetCaret(ZTPos(AEdit.Document().Count() / 2, 0, 0), false);
    AEdit.AfterOperation();
    AEdit.repaint();
}

void Report(benchmark::State& AState, std::vector<double> ASteps, const char* APrefix) {
    if (ASteps.empty()) return;
    std::sort(ASteps.begin(), ASteps.end());
    const std::string p = APrefix;
    AState.counters[p + "p50_ms"] = ASteps[ASteps.size() / 2] * 1e3;
    AState.counters[p + "p99_ms"] = ASteps[size_t(0.99 * double(ASteps.size() - 1))] * 1e3;
    AState.counters[p + "max_ms"] = ASteps.back() * 1e3;
}

// A key typed in the middle, then the visible page checked: Arg 0 with the words'
// verdicts remembered, Arg 1 with none.
void BM_SpellVisiblePageAfterChange(benchmark::State& AState) {
    TZTEdit& Edit = SpellEditor();
    PlaceCaretInMiddle(Edit);
    std::vector<double> Wall, Cpu;
    for (auto _ : AState) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&Edit, &Press);
        if (AState.range(0) == 1) ForgetVerdicts(Edit);
        const double w = WallSeconds(), c = CpuSeconds();
        Edit.Spelling().CheckVisibleNow();
        Cpu.push_back(CpuSeconds() - c);
        Wall.push_back(WallSeconds() - w);
        AState.SetIterationTime(Wall.back());
    }
    Report(AState, Wall, "wall_");
    Report(AState, Cpu, "cpu_");
}
BENCHMARK(BM_SpellVisiblePageAfterChange)->Arg(0)->Arg(1)->UseManualTime()->Iterations(50);

// The whole document checked by the event loop's slices after a change; each step is
// one turn of the event loop. Arg 0 warm, Arg 1 cold, Arg 2 cold on ManyWordsMarkdown.
void BM_SpellBackgroundPass(benchmark::State& AState) {
    TZTEdit& Edit = AState.range(0) == 2 ? ManyWordsEditor() : SpellEditor();
    PlaceCaretInMiddle(Edit);
    std::vector<double> Wall, Cpu;
    double TotalWall = 0, TotalCpu = 0;
    for (auto _ : AState) {
        if (AState.range(0) >= 1) ForgetVerdicts(Edit);
        Edit.Spelling().Checker().SetPersonal({});
        Edit.Spelling().CheckVisibleNow();
        const double w0 = WallSeconds(), c0 = CpuSeconds();
        while (!Edit.Spelling().Done()) {
            const double w = WallSeconds(), c = CpuSeconds();
            QApplication::processEvents();
            Cpu.push_back(CpuSeconds() - c);
            Wall.push_back(WallSeconds() - w);
        }
        TotalWall += WallSeconds() - w0;
        TotalCpu += CpuSeconds() - c0;
        AState.SetIterationTime(WallSeconds() - w0);
    }
    AState.counters["pass_wall_s"] = TotalWall / double(AState.iterations());
    AState.counters["pass_cpu_s"] = TotalCpu / double(AState.iterations());
    AState.counters["steps"] = double(Wall.size());
    Report(AState, Wall, "step_wall_");
    Report(AState, Cpu, "step_cpu_");
}
BENCHMARK(BM_SpellBackgroundPass)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SpellBackgroundPass)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Typing in the middle of the document with many distinct words while its first
// background pass runs: before each key the event loop runs past the pause after
// typing, so that blocks are handed to the checking thread and results come back.
// Each step is the key with its paint, wall and CPU time. Arg 1 is the peer: the same
// with checking off.
void BM_TypeWhileChecking(benchmark::State& AState) {
    TZTEdit& Edit = ManyWordsEditor();
    Edit.SetSpellCheck(AState.range(0) == 0);
    ForgetVerdicts(Edit);
    PlaceCaretInMiddle(Edit);
    std::vector<double> Wall, Cpu;
    for (auto _ : AState) {
        const double pause = WallSeconds();
        while (WallSeconds() - pause < 0.3) QApplication::processEvents();
        const double w = WallSeconds(), c = CpuSeconds();
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&Edit, &Press);
        Edit.repaint();
        QApplication::processEvents();
        Cpu.push_back(CpuSeconds() - c);
        Wall.push_back(WallSeconds() - w);
        AState.SetIterationTime(Wall.back());
    }
    Report(AState, Wall, "wall_");
    Report(AState, Cpu, "cpu_");
    Edit.SetSpellCheck(true);
}
BENCHMARK(BM_TypeWhileChecking)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->UseManualTime()->Iterations(30);

} // namespace
