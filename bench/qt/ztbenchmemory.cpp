#include "ztbenchmemory.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>

#include "control/ztrecovery.h"
#include "ztbenchedit.h"

void ZTBenchWaitForJournal(TZTEdit& AEdit) {
    while (AEdit.RecoveryJournal().Pending()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ZTBenchJournalMemory(TZTEdit& AEdit, double ABeforeMb, TZTMemoryFigures& AFigures) {
    AEdit.SetRecoveryDelay(0);
    ZTBenchResetPeak();
    ZTBenchKeyStep(AEdit, Qt::Key_X, QStringLiteral("x"));
    ZTBenchWaitForJournal(AEdit);
    AFigures.JournalPeakMb = ZTBenchPeakRssMb();
    AFigures.JournalMb = ZTBenchRssMb() - ABeforeMb;
}

int ZTBenchMemory() {
    const std::string& Text = ZTBenchTenMegabytes();
    const double Before = ZTBenchRssMb();
    TZTMemoryFigures M;
    {
        auto Edit = ZTBenchNewEditor();
        Edit->SetMarkdown(Text);
        Edit->repaint();
        ZTBenchFinishLayout(*Edit);
        M.PeakMb = ZTBenchPeakRssMb();
        M.HoldingMb = ZTBenchRssMb() - Before;
        ZTBenchJournalMemory(*Edit, Before, M);
    }
    std::printf(
        "{\n  \"document_mb\": %.2f,\n  \"peak_rss_mb\": %.2f,\n  \"editor_rss_mb\": %.2f,\n"
        "  \"journal_peak_rss_mb\": %.2f,\n  \"journal_editor_rss_mb\": %.2f\n}\n",
        double(Text.size()) / double(1 << 20), M.PeakMb, M.HoldingMb, M.JournalPeakMb, M.JournalMb);
    return 0;
}
