#pragma once
// The memory of an editor holding the 10 MB document, as resident memory of the process:
// after the load with its layout finished, and after one typed key once the recovery
// journal (on, as in the demo) has written it, since the journal keeps its own copy.
#include "control/ztedit.h"

struct TZTMemoryFigures {
    double PeakMb = 0;        // the process's peak after the load
    double HoldingMb = 0;     // growth from the load
    double JournalPeakMb = 0; // the process's peak during the key and the write alone
    double JournalMb = 0;     // growth from the load and the journal together
};

// Waits until the journal has written the change just made.
void ZTBenchWaitForJournal(TZTEdit& AEdit);
// Types one key into an editor that holds the document and measures against ABeforeMb,
// the resident memory before the load. APeakMb and AHoldingMb are filled by the caller.
void ZTBenchJournalMemory(TZTEdit& AEdit, double ABeforeMb, TZTMemoryFigures& AFigures);
// ztbench_qt --memory: only the load and the journal, the figures as one JSON object; the
// mode to run under a heap profiler. Returns the exit code.
int ZTBenchMemory();
