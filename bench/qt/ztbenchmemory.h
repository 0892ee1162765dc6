#pragma once
// The memory of an editor holding the 10 MB document, as resident memory of the process:
// after the load with its layout finished, and after one typed key once the recovery
// journal (on, as in the demo) has written it, since the journal keeps its own copy.
//
// The figures model a person opening the document: a process that never held the text
// loads it from a file with LoadFromFile. The benchmark writes its document to a
// temporary file and measures the load in a fresh process of its own.
#include <string>

#include "control/ztedit.h"

struct TZTMemoryFigures {
    double DocumentMb = 0;    // the file's size
    double PeakMb = 0;        // the process's peak after the load
    double HoldingMb = 0;     // growth from the load
    double JournalPeakMb = 0; // the process's peak during the key and the write alone
    double JournalMb = 0;     // growth from the load and the journal together
};

// Waits until the journal has written the change just made.
void ZTBenchWaitForJournal(TZTEdit& AEdit);
// The figures of the benchmark's document, measured by `ztbench_qt --memory FILE` run as a
// child process; all zero when the child failed.
TZTMemoryFigures ZTBenchMemoryInChild();
// ztbench_qt --memory [FILE]: with FILE loads it in this process (the mode to run under a
// heap profiler), without it measures the benchmark's document in a child process; prints
// the figures as one JSON object. Returns the exit code.
int ZTBenchMemory(int argc, char** argv);
