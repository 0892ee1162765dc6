#pragma once
// The accessible view of a TZTEdit: what its accessible interface shows (the
// document's text, or the value of the gap being edited) and the events that tell
// assistive technology what changed. Changes are collected and reported once the
// operation that made them is done, and only while assistive technology listens.
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "export/ztaccesschange.h"
#include "export/ztaccesstext.h"
#include "model/ztpos.h"

class TZTEdit;
class TZTRun;

class QAccessibleEvent;

class TZTEditAccess : public QObject {
public:
    explicit TZTEditAccess(TZTEdit& AEdit);
    ~TZTEditAccess() override;

    // Receives the reports instead of Qt, which passes them on only when a platform
    // bridge is active (tests on the offscreen platform have none). Empty: Qt again.
    using TEventSink = std::function<void(QAccessibleEvent* AEvent)>;
    static void SetEventSink(TEventSink ASink);

    // The value of the gap being edited is the text; else the document's. Valid
    // until the next change.
    bool GapView() const;
    QStringView Text();
    int Caret();
    int Anchor();
    QString Name();
    QString Description();
    // Text can be neither typed nor deleted: read-only, or a form outside its gaps.
    bool ReadOnlyView() const;

    // The document's text; valid until the next change.
    const TZTAccessText& DocText();
    // The gap being edited (GapView only), and offsets in its value.
    const TZTRun* Gap() const;
    int GapOffset(int32_t AIndex) const;
    int32_t GapIndex(int AOffset) const;

    // The document was replaced as a whole.
    void DocumentChanged();
    // Blocks AFirst .. AFirst + AOldCount - 1 became ANewCount blocks.
    void DocumentChanged(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    // Something may have changed: caret, selection, a state.
    void Schedule();
    // Reports what changed since the last report.
    void Flush();
    // What is shown now becomes what the next report compares with.
    void TakeBaseline();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The panel shown for the editor, if any.
    QWidget* OpenPanel() const;
    struct TReport {
        bool Valid = false;
        bool GapView = false;
        // The gap's value in the gap view; the document's text is followed by FDocChange.
        QString GapText;
        int Caret = 0;
        int SelStart = 0;
        int SelEnd = 0;
        bool ReadOnly = false;
        QString Name;
        QString Description;
        // The open panel and the entry it highlights (-1 for none); compared only.
        const QWidget* Panel = nullptr;
        int PanelItem = -1;
    };
    TReport Current();
    // The text was AOld where it is ANew now, from ABase on; false when they are equal.
    bool ReportText(QStringView AOld, QStringView ANew, int ABase);
    // Reports what changed in the text since the last report; false when nothing did.
    bool ReportTextChange(const TReport& AOld, const TReport& ANew);
    void NoteChange(const TZTAccessChange& AChange);
    void ReportPanel(const TReport& AOld, const TReport& ANew);
    const QString& GapText() const;

    TZTEdit& FEdit;
    std::unique_ptr<TZTAccessText> FDocText;
    // How the document's text changed since the last report.
    TZTPendingChange FDocChange;
    mutable QString FGapText;
    TReport FReported;
    bool FScheduled = false;
};
