/*
 * Measures the resident memory of an editor loaded with the benchmark document, either in this
 * process from a given file or by running this same program as a child with `--memory FILE` and
 * reading its figures back. The child path writes the document to a temporary directory and starts
 * the executable. It then parses the child's standard output with the same JSON template the
 * printer uses, only with `%lf` in place of `%.2f`. A figure set whose peak is zero means failure
 * and yields exit code 1.
 */
#include "ztbenchmemory.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "control/ztrecovery.h"
#include "export/zttextfile.h"
#include "ztbenchedit.h"

namespace {

void JournalMemory(TZTEdit& AEdit, double ABeforeMb, TZTMemoryFigures& AFigures) {
    // With no delay the journal writes the key's change at once, so the wait loop below ends after
    // a single write.
    AEdit.SetRecoveryDelay(0);
    // Resetting the peak here makes JournalPeakMb cover only the key and the journal write, not
    // the earlier load.
    ZTBenchResetPeak();
    ZTBenchKeyStep(AEdit, Qt::Key_X, QStringLiteral("x"));
    ZTBenchWaitForJournal(AEdit);
    AFigures.JournalPeakMb = ZTBenchPeakRssMb();
    // The subtraction uses the RSS from before the load, so this growth includes the loaded
    // document as well as the journal.
    AFigures.JournalMb = ZTBenchRssMb() - ABeforeMb;
}

TZTMemoryFigures MeasureFile(const std::string& AFileName) {
    TZTMemoryFigures M;
    // One MB is 1 << 20 bytes, so a 10485760-byte file gives 10.00.
    M.DocumentMb = double(std::filesystem::file_size(AFileName)) / double(1 << 20);
    const double Before = ZTBenchRssMb();
    auto Edit = ZTBenchNewEditor();
    Edit->LoadFromFile(AFileName);
    Edit->repaint();
    ZTBenchFinishLayout(*Edit);
    M.PeakMb = ZTBenchPeakRssMb();
    M.HoldingMb = ZTBenchRssMb() - Before;
    JournalMemory(*Edit, Before, M);
    return M;
}

// The child's output, read back as printed.
#define ZT_MEMORY_JSON(F)                                                                          \
    "{\n  \"document_mb\": " F ",\n  \"peak_rss_mb\": " F ",\n  \"editor_rss_mb\": " F             \
    ",\n  \"journal_peak_rss_mb\": " F ",\n  \"journal_editor_rss_mb\": " F "\n}\n"

} // namespace

void ZTBenchWaitForJournal(TZTEdit& AEdit) {
    while (AEdit.RecoveryJournal().Pending()) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TZTMemoryFigures ZTBenchMemoryInChild() {
    TZTMemoryFigures M;
    QTemporaryDir Dir;
    if (!Dir.isValid()) return M;
    const std::string File = Dir.filePath(QStringLiteral("document.md")).toStdString();
    ZTSaveTextFile(File, ZTBenchTenMegabytes());
    QProcess Child;
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), QString::fromStdString(File)});
    // A timeout of -1 waits without a limit; a crash or a nonzero exit code returns all-zero
    // figures.
    if (!Child.waitForFinished(-1) || Child.exitCode() != 0) return M;
    const QByteArray Out = Child.readAllStandardOutput();
    // The whitespace in the template matches any whitespace in the output, and all five numbers
    // must convert, or every figure is reset to zero.
    if (std::sscanf(Out.constData(), ZT_MEMORY_JSON("%lf"), &M.DocumentMb, &M.PeakMb, &M.HoldingMb,
                    &M.JournalPeakMb, &M.JournalMb) != 5)
        return {};
    return M;
}

int ZTBenchMemory(int argc, char** argv) {
    const TZTMemoryFigures M = argc > 0 ? MeasureFile(argv[0]) : ZTBenchMemoryInChild();
    // A peak of zero marks a failed child, because every failure path above returns default
    // figures.
    if (M.PeakMb == 0) return 1;
    std::printf(ZT_MEMORY_JSON("%.2f"), M.DocumentMb, M.PeakMb, M.HoldingMb, M.JournalPeakMb,
                M.JournalMb);
    return 0;
}
