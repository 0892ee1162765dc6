// Find and replace on the realistic 10 MB document: all matches of a word, of a
// regular expression, and replacing 10,000 matches as one undo step (undone
// outside the timing, so each iteration starts from the same text).
#include <benchmark/benchmark.h>

#include "editing/ztedcore.h"
#include "editing/ztsearch.h"
#include "model/ztparser.h"
#include "ztbenchdoc.h"

namespace {

constexpr size_t CTenMegabytes = 10u << 20;

struct TBenchEditor {
    TBenchEditor() {
        ZTParseMarkdown(ZTBenchMarkdown(CTenMegabytes), Doc, true);
        Core.DocumentReplaced();
    }
    TZTDocument Doc;
    TZTEditCore Core{Doc};
};

TBenchEditor& Editor() {
    static TBenchEditor editor;
    return editor;
}

void FindAll(benchmark::State& AState, const char* APattern, bool ARegExp) {
    TBenchEditor& e = Editor();
    TZTSearchOptions options;
    options.RegExp = ARegExp;
    const TZTSearchPattern pattern(APattern, options);
    size_t found = 0;
    for (auto _ : AState) found = ZTFindAll(e.Core, pattern).size();
    AState.counters["matches"] = double(found);
}

void BM_FindWord10MB(benchmark::State& AState) {
    FindAll(AState, "Absatz", false);
}

void BM_FindRegExp10MB(benchmark::State& AState) {
    FindAll(AState, "[A-Z]\\w+satz\\b", true);
}

void BM_ReplaceAll10000In10MB(benchmark::State& AState) {
    TBenchEditor& e = Editor();
    TZTSearchOptions options;
    options.MatchCase = true;
    const TZTSearchPattern pattern("Absatz", options);
    const TZTMatchArray all = ZTFindAll(e.Core, pattern);
    if (all.size() < 10000) {
        AState.SkipWithError("fewer than 10,000 matches");
        return;
    }
    // The selection covers exactly the first 10,000 matches.
    e.Core.SetCaret(all.front().From, false);
    e.Core.SetCaret(all[9999].To, true);
    int32_t replaced = 0, skipped = 0;
    for (auto _ : AState) {
        replaced = e.Core.ReplaceAll(pattern, "Abschnitt", true, skipped);
        AState.PauseTiming();
        e.Core.Undo();
        e.Core.SetCaret(all.front().From, false);
        e.Core.SetCaret(all[9999].To, true);
        AState.ResumeTiming();
    }
    AState.counters["replaced"] = replaced;
}

} // namespace

BENCHMARK(BM_FindWord10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRegExp10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll10000In10MB)->Unit(benchmark::kMillisecond);
