// Keys inside one long block, the layout alone (fake metrics): a 1 MB paragraph that
// repeats one sentence, and a 10,000-line code block, each edited in its middle and laid
// out again. The time is the thread's CPU time of each key; besides the mean, the
// counters give the median, the 99th percentile and the slowest key in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "render/ztlayout.h"
#include "support/ztfakemetrics.h"

namespace {

constexpr int32_t Width = 900;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void MakeLongBlock(TZTDocument& ADoc, bool ACode) {
    std::string text;
    if (ACode) {
        for (int i = 0; i < 10000; ++i)
            text += "    value_" + std::to_string(i) + " = compute(value_" + std::to_string(i) +
                    ", 42);\n";
        ADoc.AddBlock(mbCodeBlock).Code = text;
        return;
    }
    while (text.size() < (1u << 20))
        text += "Ein langer Absatz ohne Leerzeile, Wort f\xC3\xBCr Wort. ";
    ADoc.AddBlock(mbParagraph).Runs.AddText(text, {}, "");
}

// Arguments: the block (0 paragraph, 1 code block) and the key (0 x, 1 Enter, 2 Backspace
// joining what Enter split, 3 a composition growing by one character).
void BM_LayoutLongBlockKey(benchmark::State& AState) {
    const bool code = AState.range(0) == 1;
    const int64_t key = AState.range(1);
    const TZTFakeMetrics metrics;
    TZTDocument doc;
    MakeLongBlock(doc, code);
    TZTLayout layout;
    layout.SetMetrics(&metrics);
    layout.Build(&doc, Width);
    const auto length = [&] {
        const TZTBlock& b = doc.Blocks(0);
        return code ? int64_t(b.Code.size()) : b.Runs.CharCount();
    };
    int32_t caret = int32_t(length() / 2);
    // Enter and Backspace: the other key of the pair, not timed.
    const auto split = [&] {
        if (code) {
            doc.Blocks(0).Code.insert(size_t(caret), "\n");
            layout.Rebuild(0, 1, 1);
            return;
        }
        TZTRun& run = doc.Blocks(0).Runs[0];
        doc.AddBlock(mbParagraph).Runs.AddText(run.Text.substr(size_t(caret)), {}, "");
        run.Text.resize(size_t(caret));
        layout.Rebuild(0, 1, 2);
    };
    const auto join = [&] {
        if (code) {
            doc.Blocks(0).Code.erase(size_t(caret), 1);
            layout.Rebuild(0, 1, 1);
            return;
        }
        doc.Blocks(0).Runs[0].Text += doc.Blocks(1).Runs[0].Text;
        doc.DeleteBlock(1);
        layout.Rebuild(0, 2, 1);
    };
    if (key == 2) split();
    std::vector<double> seconds;
    for (auto _ : AState) {
        const double start = CpuSeconds();
        switch (key) {
        case 0:
            if (code)
                doc.Blocks(0).Code.insert(size_t(caret), "x");
            else
                doc.Blocks(0).Runs.InsertTextAt(caret, "x", {}, "");
            ++caret;
            layout.Rebuild(0, 1, 1);
            break;
        case 1:
            split();
            break;
        case 2:
            join();
            break;
        default: {
            TZTPreedit p = layout.Preedit();
            if (p.Text.size() >= 5) p.Text.clear();
            p.Pos = ZTPos(0, 0, caret);
            p.Text += "x";
            layout.SetPreedit(p);
            layout.Rebuild(0, 1, 1);
        }
        }
        const double took = CpuSeconds() - start;
        AState.SetIterationTime(took);
        seconds.push_back(took);
        if (key == 1 || key == 2) {
            if (key == 1)
                join();
            else
                split();
        }
    }
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double AQuantile) {
        return seconds[size_t(AQuantile * double(seconds.size() - 1))] * 1e3;
    };
    AState.counters["p50_ms"] = at(0.5);
    AState.counters["p99_ms"] = at(0.99);
    AState.counters["max_ms"] = seconds.back() * 1e3;
}
BENCHMARK(BM_LayoutLongBlockKey)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

} // namespace
