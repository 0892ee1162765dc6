/*
 * Helpers shared by the editor benchmarks. They build a shown, focused editor, keep shared editors
 * in one list until main clears it, and time a key or double click from sending the event to the
 * finished repaint. They also place the caret, build single-block documents and read the process's
 * resident memory from /proc. The list must be emptied before the QApplication goes, because the
 * editors are widgets.
 */
#include "ztbenchedit.h"

#include <algorithm>
#include <fstream>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <sys/resource.h>
#include <unistd.h>

#include "ztbenchdoc.h"

const std::string& ZTBenchTenMegabytes() {
    // A function-local static is built on the first call only, so the 10 MB text is generated once
    // per process.
    static const std::string Text = ZTBenchMarkdown(10u << 20);
    return Text;
}

std::unique_ptr<TZTEdit> ZTBenchNewEditor() {
    auto Edit = std::make_unique<TZTEdit>();
    Edit->resize(1000, 800);
    Edit->show();
    Edit->setFocus();
    // Handles the events from showing and focusing now, so that no timed step pays for them.
    QApplication::processEvents();
    return Edit;
}

namespace {
std::vector<std::unique_ptr<TZTEdit>> GKeptEditors;
} // namespace

TZTEdit& ZTBenchKeepEditor(std::unique_ptr<TZTEdit> AEdit) {
    // The vector owns the editor. The returned reference stays valid when the vector grows,
    // because only the owning pointers move.
    return *GKeptEditors.emplace_back(std::move(AEdit));
}

void ZTBenchReleaseEditors() {
    GKeptEditors.clear();
}

double ZTBenchSecondsSince(TZTBenchClock::time_point AStart) {
    return std::chrono::duration<double>(TZTBenchClock::now() - AStart).count();
}

double ZTBenchKeyStep(QWidget& AEdit, Qt::Key AKey, const QString& AText,
                      Qt::KeyboardModifiers AModifiers) {
    const auto Start = TZTBenchClock::now();
    QKeyEvent Press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(&AEdit, &Press);
    AEdit.repaint();
    return ZTBenchSecondsSince(Start);
}

double ZTBenchDoubleClickAtCaret(TZTEdit& AEdit) {
    // Each double click gets time stamps far from the last one's, so the click counter
    // starts afresh.
    static quint64 Stamp = 0;
    Stamp += 100000;
    const QPointF At = QRectF(AEdit.CaretRect()).center();
    const QPointF Global = AEdit.mapToGlobal(At);
    const auto Start = TZTBenchClock::now();
    const auto Send = [&](QEvent::Type AType, quint64 AStamp) {
        QMouseEvent Event(AType, At, Global, Qt::LeftButton,
                          AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        Event.setTimestamp(AStamp);
        QApplication::sendEvent(&AEdit, &Event);
    };
    Send(QEvent::MouseButtonPress, Stamp);
    Send(QEvent::MouseButtonRelease, Stamp + 10);
    Send(QEvent::MouseButtonDblClick, Stamp + 20);
    Send(QEvent::MouseButtonRelease, Stamp + 30);
    AEdit.repaint();
    return ZTBenchSecondsSince(Start);
}

void ZTBenchPlaceCaret(TZTEdit& AEdit, int AWhere) {
    const int32_t Blocks = AEdit.Document().Count();
    // 0 picks the first block, 1 picks Blocks / 2, and any other value picks the last block. For
    // example, 7 blocks give 0, 3 and 6.
    const int32_t Block = AWhere == 0 ? 0 : AWhere == 1 ? Blocks / 2 : Blocks - 1;
    AEdit.Core().SetCaret(ZTPos(Block, 0, 0), false);
    AEdit.AfterOperation();
    AEdit.repaint();
}

void ZTBenchCaretInMiddleOfFirstBlock(TZTEdit& AEdit) {
    // Halves the first block's ContainerLen. A length of 101 puts the caret at offset 50.
    const int32_t Middle = AEdit.Core().ContainerLen(ZTPos(0, 0, 0)) / 2;
    AEdit.Core().SetCaret(ZTPos(0, 0, Middle), false);
    AEdit.AfterOperation();
    AEdit.repaint();
}

std::string ZTBenchLongParagraph() {
    std::string Text;
    while (Text.size() < (1u << 20)) Text += "Ein langer Absatz ohne Leerzeile, Wort für Wort. ";
    return Text + "\n";
}

std::string ZTBenchLongCodeBlock() {
    std::string Text = "```\n";
    for (int I = 0; I < 10000; ++I)
        Text +=
            "    value_" + std::to_string(I) + " = compute(value_" + std::to_string(I) + ", 42);\n";
    return Text + "```\n";
}

double ZTBenchFinishLayout(TZTEdit& AEdit) {
    const auto Start = TZTBenchClock::now();
    while (AEdit.LayoutPending()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return ZTBenchSecondsSince(Start);
}

TZTStepStats ZTBenchStats(std::vector<double> ASeconds) {
    TZTStepStats S;
    if (ASeconds.empty()) return S;
    std::sort(ASeconds.begin(), ASeconds.end());
    const auto At = [&](double AQuantile) {
        // Takes the element at floor(q × (n − 1)) of the sorted values. With 100 steps, p50 is
        // element 49 and p99 is element 98.
        return ASeconds[size_t(AQuantile * double(ASeconds.size() - 1))] * 1e3;
    };
    S.P50Ms = At(0.5);
    S.P99Ms = At(0.99);
    S.MaxMs = ASeconds.back() * 1e3;
    S.Steps = ASeconds.size();
    return S;
}

double ZTBenchPeakRssMb() {
    // VmHWM, unlike ru_maxrss, follows ZTBenchResetPeak.
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0) return std::stod(Line.substr(6)) / 1024.0; // kB
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return double(Usage.ru_maxrss) / 1024.0;
}

void ZTBenchResetPeak() {
    // Writing 5 to clear_refs resets the peak resident size that VmHWM reports.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ZTBenchRssMb() {
    std::ifstream Statm("/proc/self/statm");
    long Size = 0, Resident = 0;
    Statm >> Size >> Resident;
    // statm's second field counts resident pages. Multiplying by the page size and dividing by
    // 2^20 gives MiB.
    return double(Resident) * double(sysconf(_SC_PAGESIZE)) / double(1 << 20);
}
