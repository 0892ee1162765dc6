// Layout of the realistic 10 MB document with the fake metrics: a full build, a
// partial rebuild after a one-block change in the middle, and caret queries at the
// end of documents of 1,000 blocks, 100,000 blocks and the whole.
#include <benchmark/benchmark.h>
#include <map>

#include "model/ztparser.h"
#include "render/ztlayout.h"
#include "support/ztfakemetrics.h"
#include "ztbenchdoc.h"

namespace {

constexpr int32_t ZT_BENCH_WIDTH = 900;

// The realistic 10 MB benchmark document.
TZTDocument& TenMegabytes() {
    static TZTDocument* doc = [] {
        auto* d = new TZTDocument;
        ZTParseMarkdown(ZTBenchMarkdown(10u << 20), *d, true);
        return d;
    }();
    return *doc;
}

// ACount blocks taken in turn from the 10 MB document.
const TZTDocument& BlocksDocument(int32_t ACount) {
    static std::map<int32_t, std::unique_ptr<TZTDocument>> docs;
    auto& doc = docs[ACount];
    if (!doc) {
        doc = std::make_unique<TZTDocument>();
        const TZTDocument& all = TenMegabytes();
        for (int32_t i = 0; i < ACount; ++i)
            doc->InsertBlockObject(i, all.Blocks(i % all.Count()).Clone());
    }
    return *doc;
}

const TZTFakeMetrics& Metrics() {
    static const TZTFakeMetrics metrics;
    return metrics;
}

void BM_LayoutFull(benchmark::State& AState) {
    const TZTDocument& doc = TenMegabytes();
    TZTLayout layout;
    layout.SetMetrics(&Metrics());
    for (auto _ : AState) {
        layout.Build(&doc, ZT_BENCH_WIDTH);
        benchmark::DoNotOptimize(layout.TotalHeight());
    }
    AState.counters["blocks"] = doc.Count();
}
BENCHMARK(BM_LayoutFull)->Unit(benchmark::kMillisecond);

// The same layout made as the editor makes it in the background: estimates first, then
// slices of range(0) blocks, each slice followed by its pass over the tops. Beside
// BM_LayoutFull it shows what the slicing costs in all.
void BM_LayoutInSlices(benchmark::State& AState) {
    const TZTDocument& doc = TenMegabytes();
    TZTLayout layout;
    layout.SetMetrics(&Metrics());
    int64_t slices = 0;
    for (auto _ : AState) {
        layout.BuildLazy(&doc, ZT_BENCH_WIDTH);
        for (;;) {
            int64_t budget = AState.range(0);
            ++slices;
            if (!layout.LayoutSlice([&] { return --budget <= 0; })) break;
        }
        benchmark::DoNotOptimize(layout.TotalHeight());
    }
    AState.counters["slices"] = double(slices) / double(AState.iterations());
}
BENCHMARK(BM_LayoutInSlices)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Typing in the middle: one paragraph changes and the range (mid, 1, 1) is
// rebuilt. With ANewLine each change also adds or removes a line, so every block
// after it moves.
void PartialMiddle(benchmark::State& AState, bool ANewLine) {
    TZTDocument& doc = TenMegabytes();
    const int32_t mid = doc.Count() / 2;
    std::unique_ptr<TZTBlock> saved = doc.ExtractBlock(mid);
    TZTBlock& typed = doc.InsertBlock(mid, mbParagraph);
    typed.Runs.AddText("Ein Absatz, in dem getippt wird", {}, "");
    TZTLayout layout;
    layout.SetMetrics(&Metrics());
    layout.Build(&doc, ZT_BENCH_WIDTH);
    bool grow = true;
    for (auto _ : AState) {
        if (grow && ANewLine)
            typed.Runs.InsertBreakAt(5);
        else if (grow)
            typed.Runs.InsertTextAt(5, "x", {}, "");
        else
            typed.Runs.DeleteRange(5, 6);
        grow = !grow;
        layout.Rebuild(mid, 1, 1);
        benchmark::DoNotOptimize(layout.TotalHeight());
    }
    doc.DeleteBlock(mid);
    doc.InsertBlockObject(mid, std::move(saved));
}

void BM_LayoutPartialMiddle(benchmark::State& AState) {
    PartialMiddle(AState, false);
}
BENCHMARK(BM_LayoutPartialMiddle)->Unit(benchmark::kMicrosecond);

void BM_LayoutPartialMiddleNewLine(benchmark::State& AState) {
    PartialMiddle(AState, true);
}
BENCHMARK(BM_LayoutPartialMiddleNewLine)->Unit(benchmark::kMicrosecond);

struct TQuerySetup {
    TZTLayout Layout;
    TZTPos End;
    int32_t X = 0, Y = 0;
};

// The last position of the last block with a container, and its caret point.
void SetUpQueries(const TZTDocument& ADoc, TQuerySetup& ASetup) {
    ASetup.Layout.SetMetrics(&Metrics());
    ASetup.Layout.Build(&ADoc, ZT_BENCH_WIDTH);
    for (int32_t b = ASetup.Layout.Count() - 1; b >= 0; --b) {
        const auto& containers = ASetup.Layout.Blocks(b).Containers;
        if (containers.empty()) continue;
        const int32_t cell = int32_t(containers.size()) - 1;
        ASetup.End = ZTPos(b, cell, containers.back()->CharCount);
        break;
    }
    int32_t h = 0;
    ASetup.Layout.PosToPoint(ASetup.End, ASetup.X, ASetup.Y, h);
}

// 0 stands for the whole 10 MB document.
const TZTDocument& QueryDocument(int64_t AArg) {
    return AArg == 0 ? TenMegabytes() : BlocksDocument(int32_t(AArg));
}

void BM_PosToPointAtEnd(benchmark::State& AState) {
    TQuerySetup s;
    SetUpQueries(QueryDocument(AState.range(0)), s);
    int32_t x = 0, y = 0, h = 0;
    for (auto _ : AState) {
        s.Layout.PosToPoint(s.End, x, y, h);
        benchmark::DoNotOptimize(x + y + h);
    }
}
BENCHMARK(BM_PosToPointAtEnd)->Arg(1000)->Arg(100000)->Arg(0)->ArgName("blocks");

void BM_PointToPosAtEnd(benchmark::State& AState) {
    TQuerySetup s;
    SetUpQueries(QueryDocument(AState.range(0)), s);
    for (auto _ : AState) benchmark::DoNotOptimize(s.Layout.PointToPos(s.X, s.Y));
}
BENCHMARK(BM_PointToPosAtEnd)->Arg(1000)->Arg(100000)->Arg(0)->ArgName("blocks");

} // namespace
