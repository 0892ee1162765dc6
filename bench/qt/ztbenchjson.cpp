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
};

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
    std::vector<double>& Steps = FSteps[AName];
    for (int I = 0; I < ACount; ++I)
        Steps.push_back(ZTBenchKeyStep(AEdit, AKey, AText, AModifiers));
}

// A key waits for the background slice that runs when it arrives: each step is one slice
// of the event loop followed by the key and its paint.
void TJsonRun::DuringBackgroundLayout() {
    auto Edit = ZTBenchNewEditor();
    Edit->SetMarkdown(ZTBenchTenMegabytes());
    Edit->repaint();
    const auto Waited = [&](Qt::Key AKey, const QString& AText, Qt::KeyboardModifiers AMods) {
        const auto Start = TZTBenchClock::now();
        QApplication::processEvents();
        const double Slice = ZTBenchSecondsSince(Start);
        FSteps["background/slice"].push_back(Slice);
        return Slice + ZTBenchKeyStep(*Edit, AKey, AText, AMods);
    };
    for (int I = 0; I < 50 && Edit->LayoutPending(); ++I)
        FSteps["background/type"].push_back(Waited(Qt::Key_X, QStringLiteral("x"), {}));
    for (int I = 0; I < 20 && Edit->LayoutPending(); ++I)
        FSteps["background/page"].push_back(Waited(Qt::Key_PageDown, QString(), {}));
    if (Edit->LayoutPending())
        FSteps["background/ctrl_end"].push_back(
            Waited(Qt::Key_End, QString(), Qt::ControlModifier));
    for (int I = 0; I < 20 && Edit->LayoutPending(); ++I)
        FSteps["background/type_at_end"].push_back(Waited(Qt::Key_X, QStringLiteral("x"), {}));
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
    for (int I = 0; I < 3000 && !Edit->IsAtEnd(); ++I)
        FSteps["page"].push_back(ZTBenchKeyStep(*Edit, Qt::Key_PageDown, QString()));
}

// Typing, Enter and Backspace in the middle of one long block, alone in its document.
void TJsonRun::LongBlock(const std::string& APrefix, const std::string& AMarkdown) {
    auto Edit = ZTBenchNewEditor();
    Load(*Edit, AMarkdown);
    const int32_t Middle = Edit->Core().ContainerLen(ZTPos(0, 0, 0)) / 2;
    Edit->Core().SetCaret(ZTPos(0, 0, Middle), false);
    Edit->AfterOperation();
    Edit->repaint();
    Keys(APrefix + "_type", *Edit, Qt::Key_X, QStringLiteral("x"), 60);
    Keys(APrefix + "_enter", *Edit, Qt::Key_Return, QStringLiteral("\r"), 10);
    Keys(APrefix + "_backspace", *Edit, Qt::Key_Backspace, QString(), 20);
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
        std::vector<double>& Steps = FSteps[std::string("qtextedit/type/") + Names[Where]];
        for (int I = 0; I < 50; ++I)
            Steps.push_back(ZTBenchKeyStep(Peer, Qt::Key_X, QStringLiteral("x")));
    }
}

std::string LongParagraph() {
    std::string Text;
    while (Text.size() < (1u << 20)) Text += "Ein langer Absatz ohne Leerzeile, Wort für Wort. ";
    return Text + "\n";
}

std::string LongCodeBlock() {
    std::string Text = "```\n";
    for (int I = 0; I < 10000; ++I)
        Text +=
            "    value_" + std::to_string(I) + " = compute(value_" + std::to_string(I) + ", 42);\n";
    return Text + "```\n";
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
        std::printf("%s\n  \"%s\": {\"p50_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
                    "\"steps\": %zu}",
                    Sep, Name.c_str(), S.P50Ms, S.P99Ms, S.MaxMs, S.Steps);
        Sep = ",";
    }
    std::printf("\n}\n");
}

int TJsonRun::Run() {
    const std::string& Text = ZTBenchTenMegabytes();
    FFigures["document_mb"] = double(Text.size()) / double(1 << 20);
    const double Before = ZTBenchRssMb();
    {
        // Cold: the process's first load pays for its page faults.
        auto Edit = ZTBenchNewEditor();
        const TLoad Cold = Load(*Edit, Text);
        RecordLoad("", Cold);
        TZTMemoryFigures M;
        M.PeakMb = ZTBenchPeakRssMb();
        M.HoldingMb = ZTBenchRssMb() - Before;
        ZTBenchJournalMemory(*Edit, Before, M);
        FFigures["peak_rss_mb"] = M.PeakMb;
        FFigures["editor_rss_mb"] = M.HoldingMb;
        FFigures["journal_peak_rss_mb"] = M.JournalPeakMb;
        FFigures["journal_editor_rss_mb"] = M.JournalMb;
    }
    DuringBackgroundLayout();
    SteadySteps();
    LongBlock("long_paragraph", LongParagraph());
    LongBlock("code_block", LongCodeBlock());
    if (FPeer) PeerQTextEdit();
    Print();
    return 0;
}

} // namespace

int ZTBenchJson(int argc, char** argv) {
    return TJsonRun(argc > 0 && std::string(argv[0]) == "--peer").Run();
}
