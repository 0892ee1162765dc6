#include "ztbenchjson.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include <QApplication>
#include <QTextEdit>

#include "ztbenchedit.h"
#include "ztbenchmemory.h"

namespace {

// Wall time, and the CPU time of the thread, which a loaded machine does not inflate.
struct TLoad {
    double ReadMs = 0;
    double FirstPaintMs = 0;
    double LayoutDoneMs = 0;
    double ReadCpuMs = 0;
    double FirstPaintCpuMs = 0;
    double LayoutDoneCpuMs = 0;
};

double ThreadCpuMs() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

class TJsonRun {
public:
    explicit TJsonRun(bool APeer) : FPeer(APeer) {}
    int Run();

private:
    TLoad Load(TZTEdit& AEdit, const std::string& AText);
    // Runs one step and records its wall and thread CPU time under AName.
    template <typename TStep> void Timed(const std::string& AName, TStep&& AStep);
    void Keys(const std::string& AName, TZTEdit& AEdit, Qt::Key AKey, const QString& AText,
              int ACount, Qt::KeyboardModifiers AModifiers = Qt::NoModifier);
    void DuringBackgroundLayout();
    void SteadySteps();
    // The load's figures under their names, each behind APrefix.
    void RecordLoad(const std::string& APrefix, const TLoad& ALoad);
    void LongBlock(const std::string& APrefix, const std::string& AMarkdown);
    void PeerQTextEdit();
    void Print() const;

    const bool FPeer;
    std::map<std::string, double> FFigures;
    std::map<std::string, std::vector<double>> FSteps;
    std::map<std::string, std::vector<double>> FCpuSteps;
};

template <typename TStep> void TJsonRun::Timed(const std::string& AName, TStep&& AStep) {
    const double Cpu = ThreadCpuMs();
    const auto Start = TZTBenchClock::now();
    AStep();
    FSteps[AName].push_back(ZTBenchSecondsSince(Start));
    FCpuSteps[AName].push_back((ThreadCpuMs() - Cpu) / 1e3);
}

TLoad TJsonRun::Load(TZTEdit& AEdit, const std::string& AText) {
    TLoad L;
    const double Cpu = ThreadCpuMs();
    const auto Start = TZTBenchClock::now();
    AEdit.SetMarkdown(AText);
    L.ReadMs = ZTBenchSecondsSince(Start) * 1e3;
    L.ReadCpuMs = ThreadCpuMs() - Cpu;
    const auto Read = TZTBenchClock::now();
    AEdit.repaint();
    L.FirstPaintMs = ZTBenchSecondsSince(Read) * 1e3;
    L.FirstPaintCpuMs = ThreadCpuMs() - Cpu - L.ReadCpuMs;
    ZTBenchFinishLayout(AEdit);
    L.LayoutDoneMs = ZTBenchSecondsSince(Read) * 1e3;
    L.LayoutDoneCpuMs = ThreadCpuMs() - Cpu - L.ReadCpuMs;
    return L;
}

void TJsonRun::Keys(const std::string& AName, TZTEdit& AEdit, Qt::Key AKey, const QString& AText,
                    int ACount, Qt::KeyboardModifiers AModifiers) {
    for (int I = 0; I < ACount; ++I)
        Timed(AName, [&] { ZTBenchKeyStep(AEdit, AKey, AText, AModifiers); });
}

// A key waits for the background slice that runs when it arrives: each step is one slice
// of the event loop followed by the key and its paint.
void TJsonRun::DuringBackgroundLayout() {
    auto Edit = ZTBenchNewEditor();
    Edit->SetMarkdown(ZTBenchTenMegabytes());
    Edit->repaint();
    const auto Waited = [&](const std::string& AName, Qt::Key AKey, const QString& AText,
                            Qt::KeyboardModifiers AMods) {
        Timed(AName, [&] {
            Timed("background/slice", [] { QApplication::processEvents(); });
            ZTBenchKeyStep(*Edit, AKey, AText, AMods);
        });
    };
    for (int I = 0; I < 50 && Edit->LayoutPending(); ++I)
        Waited("background/type", Qt::Key_X, QStringLiteral("x"), {});
    for (int I = 0; I < 20 && Edit->LayoutPending(); ++I)
        Waited("background/page", Qt::Key_PageDown, QString(), {});
    if (Edit->LayoutPending())
        Waited("background/ctrl_end", Qt::Key_End, QString(), Qt::ControlModifier);
    for (int I = 0; I < 20 && Edit->LayoutPending(); ++I)
        Waited("background/type_at_end", Qt::Key_X, QStringLiteral("x"), {});
    FFigures["background_layout_pending_after_keys"] = Edit->LayoutPending() ? 1 : 0;
}

void TJsonRun::RecordLoad(const std::string& APrefix, const TLoad& ALoad) {
    FFigures[APrefix + "load_read_ms"] = ALoad.ReadMs;
    FFigures[APrefix + "first_paint_ms"] = ALoad.FirstPaintMs;
    FFigures[APrefix + "layout_done_ms"] = ALoad.LayoutDoneMs;
    FFigures[APrefix + "load_read_cpu_ms"] = ALoad.ReadCpuMs;
    FFigures[APrefix + "first_paint_cpu_ms"] = ALoad.FirstPaintCpuMs;
    FFigures[APrefix + "layout_done_cpu_ms"] = ALoad.LayoutDoneCpuMs;
}

void TJsonRun::SteadySteps() {
    auto Edit = ZTBenchNewEditor();
    const TLoad Warm = Load(*Edit, ZTBenchTenMegabytes());
    RecordLoad("warm_", Warm);
    const char* Places[] = {"start", "middle", "end"};
    for (int Where = 0; Where < 3; ++Where) {
        ZTBenchPlaceCaret(*Edit, Where);
        Keys(std::string("type/") + Places[Where], *Edit, Qt::Key_X, QStringLiteral("x"), 200);
        Keys(std::string("enter/") + Places[Where], *Edit, Qt::Key_Return, QStringLiteral("\r"),
             20);
        Keys(std::string("backspace/") + Places[Where], *Edit, Qt::Key_Backspace, QString(), 40);
    }
    ZTBenchPlaceCaret(*Edit, 0);
    // Paging as a held key does it: a key repeat leaves 30-40 ms between two presses, in
    // which the event loop runs the idle work the last page left (preparing the next
    // screen, dropping far layouts, spell checking). The bench gives it one pass of the
    // loop, untimed, less than a person's key repeat leaves; a step is still timed from
    // the key press to the painted page.
    for (int I = 0; I < 3000 && !Edit->IsAtEnd(); ++I) {
        QApplication::processEvents();
        Timed("page", [&] { ZTBenchKeyStep(*Edit, Qt::Key_PageDown, QString()); });
    }
}

// Typing, Enter and Backspace in the middle of one long block, alone in its document, and
// the other keys of a person writing there: a blank after each word, punctuation (each of
// them a typing shortcut's trigger), word moves, word deletes and a double click on a word.
void TJsonRun::LongBlock(const std::string& APrefix, const std::string& AMarkdown) {
    auto Edit = ZTBenchNewEditor();
    Load(*Edit, AMarkdown);
    ZTBenchCaretInMiddleOfFirstBlock(*Edit);
    Keys(APrefix + "_type", *Edit, Qt::Key_X, QStringLiteral("x"), 60);
    Keys(APrefix + "_enter", *Edit, Qt::Key_Return, QStringLiteral("\r"), 10);
    Keys(APrefix + "_backspace", *Edit, Qt::Key_Backspace, QString(), 20);
    // Each blank and punctuation mark follows a letter typed untimed, as after a word.
    for (int I = 0; I < 40; ++I) {
        ZTBenchKeyStep(*Edit, Qt::Key_W, QStringLiteral("w"));
        Timed(APrefix + "_blank",
              [&] { ZTBenchKeyStep(*Edit, Qt::Key_Space, QStringLiteral(" ")); });
    }
    const QString Marks = QStringLiteral(".,)*_`~!");
    for (int I = 0; I < 40; ++I) {
        ZTBenchKeyStep(*Edit, Qt::Key_W, QStringLiteral("w"));
        const QString Mark = Marks.mid(I % Marks.size(), 1);
        Timed(APrefix + "_punct", [&] { ZTBenchKeyStep(*Edit, Qt::Key(Mark[0].unicode()), Mark); });
    }
    for (int I = 0; I < 40; ++I)
        Timed(APrefix + "_word_move", [&] {
            ZTBenchKeyStep(*Edit, I < 20 ? Qt::Key_Left : Qt::Key_Right, QString(),
                           Qt::ControlModifier);
        });
    Keys(APrefix + "_word_backspace", *Edit, Qt::Key_Backspace, QString(), 20, Qt::ControlModifier);
    Keys(APrefix + "_word_delete", *Edit, Qt::Key_Delete, QString(), 20, Qt::ControlModifier);
    for (int I = 0; I < 20; ++I)
        Timed(APrefix + "_select_word", [&] { ZTBenchDoubleClickAtCaret(*Edit); });
}

// Qt's QTextEdit holding the same text as plain text (its Markdown import of 10 MB takes
// minutes): load, first paint, typing at three places and the memory it holds.
void TJsonRun::PeerQTextEdit() {
    const double Before = ZTBenchRssMb();
    QTextEdit Peer;
    Peer.resize(1000, 800);
    Peer.show();
    Peer.setFocus();
    QApplication::processEvents();
    const QString Text = QString::fromStdString(ZTBenchTenMegabytes());
    const auto Start = TZTBenchClock::now();
    Peer.setPlainText(Text);
    FFigures["qtextedit_load_read_ms"] = ZTBenchSecondsSince(Start) * 1e3;
    const auto Read = TZTBenchClock::now();
    Peer.repaint();
    FFigures["qtextedit_first_paint_ms"] = ZTBenchSecondsSince(Read) * 1e3;
    FFigures["qtextedit_rss_mb"] = ZTBenchRssMb() - Before;
    const QTextCursor::MoveOperation Places[] = {QTextCursor::Start, QTextCursor::NoMove,
                                                 QTextCursor::End};
    const char* Names[] = {"start", "middle", "end"};
    for (int Where = 0; Where < 3; ++Where) {
        QTextCursor C = Peer.textCursor();
        if (Where == 1)
            C.setPosition(int(Text.size() / 2));
        else
            C.movePosition(Places[Where]);
        Peer.setTextCursor(C);
        Peer.repaint();
        for (int I = 0; I < 50; ++I)
            Timed(std::string("qtextedit/type/") + Names[Where],
                  [&] { ZTBenchKeyStep(Peer, Qt::Key_X, QStringLiteral("x")); });
    }
}

void TJsonRun::Print() const {
    std::printf("{");
    const char* Sep = "";
    for (const auto& [Name, Value] : FFigures) {
        std::printf("%s\n  \"%s\": %.2f", Sep, Name.c_str(), Value);
        Sep = ",";
    }
    for (const auto& [Name, Steps] : FSteps) {
        const TZTStepStats S = ZTBenchStats(Steps);
        const TZTStepStats Cpu = ZTBenchStats(FCpuSteps.at(Name));
        std::printf("%s\n  \"%s\": {\"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
                    "\"cpu_p50_ms\": %.3f, \"cpu_p99_ms\": %.3f, \"cpu_max_ms\": %.3f, "
                    "\"steps\": %zu}",
                    Sep, Name.c_str(), S.P50Ms, S.P99Ms, S.MaxMs, Cpu.P50Ms, Cpu.P99Ms, Cpu.MaxMs,
                    S.Steps);
        Sep = ",";
    }
    std::printf("\n}\n");
}

int TJsonRun::Run() {
    // Measured first, in a process of its own, while this one only waits.
    const TZTMemoryFigures M = ZTBenchMemoryInChild();
    FFigures["peak_rss_mb"] = M.PeakMb;
    FFigures["editor_rss_mb"] = M.HoldingMb;
    FFigures["journal_peak_rss_mb"] = M.JournalPeakMb;
    FFigures["journal_editor_rss_mb"] = M.JournalMb;
    const std::string& Text = ZTBenchTenMegabytes();
    FFigures["document_mb"] = double(Text.size()) / double(1 << 20);
    {
        // Cold: the process's first load pays for its page faults.
        auto Edit = ZTBenchNewEditor();
        RecordLoad("", Load(*Edit, Text));
    }
    DuringBackgroundLayout();
    SteadySteps();
    LongBlock("long_paragraph", ZTBenchLongParagraph());
    LongBlock("code_block", ZTBenchLongCodeBlock());
    if (FPeer) PeerQTextEdit();
    Print();
    return 0;
}

} // namespace

int ZTBenchJson(int argc, char** argv) {
    return TJsonRun(argc > 0 && std::string(argv[0]) == "--peer").Run();
}
