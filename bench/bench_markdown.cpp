// Reading and writing Markdown: the realistic 10 MB document beside cmark and md4c, and
// every pathological pattern at 100 KB and 1 MB (the ratio of the two times
// shows whether a pattern is linear).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "model/ztparser.h"
#include "model/ztwriter.h"
#include "support/ztpathological.h"
#include "ztbenchdoc.h"

#ifdef ZT_HAVE_CMARK
#include <cmark.h>
#endif
#ifdef ZT_HAVE_MD4C
#include <md4c.h>
#endif

namespace {

constexpr size_t RealisticBytes = size_t(10) << 20;

const std::string& Realistic() {
    static const std::string text = ZTBenchMarkdown(RealisticBytes);
    return text;
}

// A warm figure: the runs that estimate the iteration count leave the allocator and
// the run pool holding the memory the timed runs then reuse. The cold first read
// of a process is what `ztconvert` and the editor's load show.
void ReadMarkdown(benchmark::State& AState, const std::string& AText) {
    for (auto _ : AState) {
        TZTDocument doc;
        ZTParseMarkdown(AText, doc, true);
        benchmark::DoNotOptimize(doc.Count());
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(AText.size()));
}

// Throughput is counted in the bytes written, so it compares with reading.
void WriteMarkdown(benchmark::State& AState, const std::string& AText) {
    TZTDocument doc;
    ZTParseMarkdown(AText, doc, true);
    size_t written = 0;
    for (auto _ : AState) {
        const std::string md = ZTWriteMarkdown(doc);
        written = md.size();
        benchmark::DoNotOptimize(md.data());
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(written));
}

void BM_ReadRealistic(benchmark::State& AState) {
    ReadMarkdown(AState, Realistic());
}
BENCHMARK(BM_ReadRealistic)->Unit(benchmark::kMillisecond);

// Reading alone, beside md4c's parse: the document is dropped outside the timed
// part (BM_ReadRealistic times both).
void BM_ReadRealisticNoDrop(benchmark::State& AState) {
    const std::string& text = Realistic();
    for (auto _ : AState) {
        auto doc = std::make_unique<TZTDocument>();
        ZTParseMarkdown(text, *doc, true);
        AState.PauseTiming();
        doc.reset();
        AState.ResumeTiming();
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadRealisticNoDrop)->Unit(benchmark::kMillisecond);

void BM_WriteRealistic(benchmark::State& AState) {
    WriteMarkdown(AState, Realistic());
}
BENCHMARK(BM_WriteRealistic)->Unit(benchmark::kMillisecond);

#ifdef ZT_HAVE_CMARK
// cmark's parser builds its tree from the same text: the same job as our reader.
void BM_CmarkParseRealistic(benchmark::State& AState) {
    const std::string& text = Realistic();
    for (auto _ : AState) {
        cmark_node* root = cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(root);
        cmark_node_free(root);
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CmarkParseRealistic)->Unit(benchmark::kMillisecond);

void BM_CmarkToHtmlRealistic(benchmark::State& AState) {
    const std::string& text = Realistic();
    for (auto _ : AState) {
        char* html = cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(html);
        free(html);
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CmarkToHtmlRealistic)->Unit(benchmark::kMillisecond);
#endif

#ifdef ZT_HAVE_MD4C
// md4c reads the same text and reports blocks, spans and text to callbacks; it
// builds no tree, so this is the floor for a reader that builds one. GitHub's
// dialect reads tables and strike-through as ours does.
void BM_Md4cParseRealistic(benchmark::State& AState) {
    const std::string& text = Realistic();
    MD_PARSER parser{};
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE ASize, void* AUser) {
        *static_cast<size_t*>(AUser) += ASize;
        return 0;
    };
    for (auto _ : AState) {
        size_t textBytes = 0;
        md_parse(text.data(), MD_SIZE(text.size()), &parser, &textBytes);
        benchmark::DoNotOptimize(textBytes);
    }
    AState.SetBytesProcessed(int64_t(AState.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Md4cParseRealistic)->Unit(benchmark::kMillisecond);
#endif

// One read and one write benchmark per pattern and size.
const bool PathologicalRegistered = [] {
    for (const TZTPathologicalPattern& p : ZTPathologicalPatterns()) {
        for (size_t bytes : {size_t(100) << 10, size_t(1) << 20}) {
            const std::string size = bytes < (size_t(1) << 20) ? "100K" : "1M";
            const auto text = std::make_shared<std::string>(p.Make(bytes));
            benchmark::RegisterBenchmark(
                ("BM_ReadPathological/" + std::string(p.Name) + "/" + size).c_str(),
                [text](benchmark::State& s) { ReadMarkdown(s, *text); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ("BM_WritePathological/" + std::string(p.Name) + "/" + size).c_str(),
                [text](benchmark::State& s) { WriteMarkdown(s, *text); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
