// Kept-source saving on the realistic 10 MB document, each beside its peer: reading
// with and without recording the source, and writing with kept source and normally
// (unedited, and with every hundredth block edited). The counter "source_x_file" is the
// memory of the recorded source over the file's size. Run with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=5.
#include <benchmark/benchmark.h>

#include "model/ztparser.h"
#include "model/ztsourcemap.h"
#include "model/ztwriter.h"
#include "ztbenchdoc.h"

namespace {

// Built once on first use and shared by every benchmark here; the first call comes before any
// timed loop.
const std::string& Realistic() {
    static const std::string text = ZTBenchMarkdown(size_t(10) << 20);
    return text;
}

void Read(benchmark::State& AState, bool ARecord) {
    const std::string& text = Realistic();
    for (auto _ : AState) {
        TZTDocument doc;
        TZTSourceMap map;
        // A fresh document and map are made in every iteration, so the recording run also pays for
        // filling the map.
        ZTParseMarkdown(
            text, doc,
            TZTReadOptions{.Align = true, .Foreign = true, .Source = ARecord ? &map : nullptr});
        benchmark::DoNotOptimize(doc.Count());
        // The counter is overwritten in each iteration, so the last iteration's ratio is the one
        // reported.
        if (ARecord)
            AState.counters["source_x_file"] = double(map.MemoryUsed()) / double(text.size());
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(text.size()));
}

void BM_KeepSourceRead_Normal(benchmark::State& AState) {
    Read(AState, false);
}
void BM_KeepSourceRead_Recording(benchmark::State& AState) {
    Read(AState, true);
}
BENCHMARK(BM_KeepSourceRead_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepSourceRead_Recording)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& AState, bool AKept, bool AEdited) {
    TZTDocument doc;
    TZTSourceMap map;
    // Even the normal write parses with the source recorded, so both writers start from the same
    // document.
    ZTParseMarkdown(Realistic(), doc,
                    TZTReadOptions{.Align = true, .Foreign = true, .Source = &map});
    if (AEdited)
        for (int32_t i = 0; i < doc.Count(); i += 100)
            if (doc.Blocks(i).HasRuns()) doc.Blocks(i).Runs.AddText(" edited", {}, {});
    size_t written = 0;
    for (auto _ : AState) {
        // With AKept the writer receives the recorded map; otherwise only the document is written.
        const std::string md = AKept ? ZTWriteMarkdown(doc, map) : ZTWriteMarkdown(doc);
        written = md.size();
        benchmark::DoNotOptimize(md.data());
    }
    AState.counters["blocks"] = doc.Count();
    // The bytes counted are the size of the written output, which can differ between the kept and
    // the normal writer.
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(written));
}

void BM_KeepSourceWrite_Normal(benchmark::State& AState) {
    Write(AState, false, false);
}
void BM_KeepSourceWrite_Kept(benchmark::State& AState) {
    Write(AState, true, false);
}
void BM_KeepSourceWriteEdited_Normal(benchmark::State& AState) {
    Write(AState, false, true);
}
void BM_KeepSourceWriteEdited_Kept(benchmark::State& AState) {
    Write(AState, true, true);
}
BENCHMARK(BM_KeepSourceWrite_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepSourceWrite_Kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepSourceWriteEdited_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepSourceWriteEdited_Kept)->Unit(benchmark::kMillisecond);

} // namespace
