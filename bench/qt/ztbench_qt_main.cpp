// The Qt benchmarks: Google Benchmark's runner, or with --json one pass over the editor's
// figures printed as one JSON object, so runs can be compared (--memory: only the memory's).
#include <benchmark/benchmark.h>

#include <cstring>

#include <QApplication>

#include "ztbenchedit.h"
#include "ztbenchjson.h"
#include "ztbenchmemory.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--json") == 0) return ZTBenchJson(argc - 2, argv + 2);
    if (argc > 1 && std::strcmp(argv[1], "--memory") == 0) return ZTBenchMemory(argc - 2, argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The editors the benchmarks share are widgets: they go before the application.
    ZTBenchReleaseEditors();
    return 0;
}
