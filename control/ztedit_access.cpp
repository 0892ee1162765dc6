// The accessible view of the control and the change reports to assistive technology.
#include "control/ztedit_access.h"

#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QTimer>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztpanelitems.h"
#include "assist/qt/ztpopup_accessible.h"
#include "assist/qt/ztsnippetpopup.h"
#include "control/ztedit.h"

namespace {

QString Q(std::string_view AText) {
    return QString::fromUtf8(AText.data(), qsizetype(AText.size()));
}

QStringView View(std::u16string_view AText) {
    return QStringView(AText.data(), qsizetype(AText.size()));
}

TZTEditAccess::TEventSink& Sink() {
    static TZTEditAccess::TEventSink sink;
    return sink;
}

std::vector<TZTEditAccess*>& Instances() {
    static std::vector<TZTEditAccess*> instances;
    return instances;
}

// When the platform's bridge starts listening, each control remembers what it
// shows then, so that the first change after it is reported against that.
class TActivation : public QAccessible::ActivationObserver {
public:
    TActivation() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool AActive) override {
        if (AActive)
            for (TZTEditAccess* access : Instances()) access->TakeBaseline();
    }
};

// Qt hands the reports to the platform's bridge while assistive technology listens.
bool Listening() {
    // Never destroyed: Qt's observer list may outlive any static of ours.
    static TActivation* const activation = new TActivation;
    (void)activation;
    return Sink() || QAccessible::isActive();
}

void Send(QAccessibleEvent&& AEvent) {
    if (Sink())
        Sink()(&AEvent);
    else
        QAccessible::updateAccessibility(&AEvent);
}

} // namespace

TZTEditAccess::TZTEditAccess(TZTEdit& AEdit) : FEdit(AEdit) {
    Instances().push_back(this);
    // Keys and clicks may move the highlight of an open panel, which reports nothing itself.
    FEdit.installEventFilter(this);
    if (Listening()) TakeBaseline();
    FEdit.AddStateListener(this, [this](TZTEdit&) { Schedule(); });
}

TZTEditAccess::~TZTEditAccess() {
    std::erase(Instances(), this);
}

void TZTEditAccess::TakeBaseline() {
    FReported = Current();
    FDocChange.Clear();
}

void TZTEditAccess::SetEventSink(TEventSink ASink) {
    Sink() = std::move(ASink);
}

bool TZTEditAccess::GapView() const {
    return FEdit.GapEditing() && Gap();
}

const TZTRun* TZTEditAccess::Gap() const {
    return FEdit.Core().GapEditor().Run();
}

bool TZTEditAccess::ReadOnlyView() const {
    return FEdit.ReadOnly() || (FEdit.FormMode() && !GapView());
}

const TZTAccessText& TZTEditAccess::DocText() {
    if (!FDocText) FDocText = std::make_unique<TZTAccessText>(FEdit.Document());
    return *FDocText;
}

const QString& TZTEditAccess::GapText() const {
    const TZTRun* gap = Gap();
    FGapText = gap ? Q(gap->Value) : QString();
    return FGapText;
}

QStringView TZTEditAccess::Text() {
    if (GapView()) return GapText();
    return View(DocText().Text16());
}

// Gap values are indexed by code points, the interface counts UTF-16 units.
int TZTEditAccess::GapOffset(int32_t AIndex) const {
    const QString& value = GapText();
    int offset = 0;
    for (int32_t i = 0; i < AIndex && offset < value.size(); ++i)
        offset += value.at(offset).isHighSurrogate() && offset + 1 < value.size() ? 2 : 1;
    return offset;
}

int32_t TZTEditAccess::GapIndex(int AOffset) const {
    const QString& value = GapText();
    int32_t index = 0;
    for (int offset = 0; offset < std::min(AOffset, int(value.size())); ++index)
        offset += value.at(offset).isHighSurrogate() && offset + 1 < value.size() ? 2 : 1;
    return index;
}

int TZTEditAccess::Caret() {
    if (GapView()) return GapOffset(FEdit.Core().GapEditor().Caret());
    return DocText().OffsetOf(FEdit.Core().Caret());
}

int TZTEditAccess::Anchor() {
    if (GapView()) return GapOffset(FEdit.Core().GapEditor().Anchor());
    return DocText().OffsetOf(FEdit.Core().Anchor());
}

QString TZTEditAccess::Name() {
    if (GapView()) return Q(ZTAccessGapName(*Gap()));
    if (!FEdit.accessibleName().isEmpty()) return FEdit.accessibleName();
    return FEdit.FormMode() ? QStringLiteral("Formular") : QStringLiteral("Editor");
}

bool TZTEditAccess::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    // A panel repaints whenever what it shows changes, whoever changed it.
    if (AWatched == &FEdit ? type == QEvent::KeyPress || type == QEvent::MouseButtonRelease ||
                                 type == QEvent::Wheel
                           : type == QEvent::UpdateRequest)
        Schedule();
    return QObject::eventFilter(AWatched, AEvent);
}

QWidget* TZTEditAccess::OpenPanel() const {
    if (FEdit.SnippetListVisible()) return FEdit.SnippetPopup();
    if (FEdit.EmojiPickerVisible()) return FEdit.EmojiPopup();
    if (FEdit.EmojiSuggestVisible()) return FEdit.EmojiSuggestPopup();
    if (FEdit.KeyHelpVisible()) return FEdit.KeyHelpPopup();
    if (FEdit.MiniBarVisible()) return FEdit.MiniBar();
    return nullptr;
}

// An open panel and its highlighted entry; else what stands at the caret when it is
// more than text: a gap, a field, a link, an image.
QString TZTEditAccess::Description() {
    if (QWidget* panel = OpenPanel()) {
        const QString item = ZTPanelCurrentItem(panel);
        return ZTPanelName(panel) + (item.isEmpty() ? QString() : QStringLiteral(": ") + item);
    }
    if (GapView()) return {};
    const TZTFieldResolver resolver = [this](const std::string& AName, std::string& AValue) {
        return FEdit.ResolveField(AName, AValue);
    };
    const QString own = FEdit.accessibleDescription();
    const QString at = Q(DocText().FormatAt(Caret(), resolver).Description);
    return own.isEmpty() || at.isEmpty() ? own + at : own + QStringLiteral(", ") + at;
}

// While assistive technology listens, the text follows each change and what changed
// is kept for the next report; else it is written afresh when asked for.
void TZTEditAccess::DocumentChanged() {
    if (FDocText && Listening())
        NoteChange(FDocText->Replaced());
    else
        FDocText.reset();
    Schedule();
}

void TZTEditAccess::DocumentChanged(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    if (FDocText && Listening())
        NoteChange(FDocText->Changed(AFirst, AOldCount, ANewCount));
    else
        FDocText.reset();
    Schedule();
}

void TZTEditAccess::NoteChange(const TZTAccessChange& AChange) {
    FDocChange.Add(AChange, FDocText->Text16());
}

void TZTEditAccess::Schedule() {
    if (!Listening()) {
        // Nobody listens: the next report starts afresh instead of from stale text.
        FReported.Valid = false;
        return;
    }
    if (FScheduled) return;
    FScheduled = true;
    QTimer::singleShot(0, this, [this] {
        FScheduled = false;
        Flush();
    });
}

TZTEditAccess::TReport TZTEditAccess::Current() {
    TReport r;
    r.Valid = true;
    r.GapView = GapView();
    if (r.GapView) r.GapText = GapText();
    r.Caret = Caret();
    const int anchor = Anchor();
    r.SelStart = std::min(anchor, r.Caret);
    r.SelEnd = std::max(anchor, r.Caret);
    r.ReadOnly = ReadOnlyView();
    r.Name = Name();
    r.Description = Description();
    QWidget* panel = OpenPanel();
    r.Panel = panel;
    r.PanelItem = ZTPanelCurrentIndex(panel);
    // The mouse and assistive technology move the highlight in the panel itself.
    if (panel) panel->installEventFilter(this);
    return r;
}

void TZTEditAccess::Flush() {
    if (!Listening()) return;
    if (!FReported.Valid) {
        // Accessibility came on without telling: nothing to compare with.
        TakeBaseline();
        return;
    }
    const TReport old = std::exchange(FReported, Current());
    const TReport& now = FReported;
    if (old.ReadOnly != now.ReadOnly) {
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        Send(QAccessibleStateChangeEvent(&FEdit, changed));
    }
    if (old.Name != now.Name) Send(QAccessibleEvent(&FEdit, QAccessible::NameChanged));
    const bool textChanged = ReportTextChange(old, now);
    if (textChanged || old.Caret != now.Caret) Send(QAccessibleTextCursorEvent(&FEdit, now.Caret));
    if (old.SelStart != now.SelStart || old.SelEnd != now.SelEnd)
        Send(QAccessibleTextSelectionEvent(&FEdit, now.SelStart, now.SelEnd));
    if (old.Description != now.Description)
        Send(QAccessibleEvent(&FEdit, QAccessible::DescriptionChanged));
    ReportPanel(old, now);
}

// The entry a panel highlights takes the focus as far as assistive technology is
// concerned; when the panel closes, the editor has it again. The description names
// the entry: an entry whose place stays but whose content changes (another category
// of emoji) is announced as well.
void TZTEditAccess::ReportPanel(const TReport& AOld, const TReport& ANew) {
    if (ANew.Panel == AOld.Panel && ANew.PanelItem == AOld.PanelItem &&
        ANew.Description == AOld.Description)
        return;
    if (ANew.Panel) {
        if (QAccessibleInterface* item = ZTPanelCurrentAccessible(OpenPanel()))
            Send(QAccessibleEvent(item, QAccessible::Focus));
    } else if (FEdit.hasFocus()) {
        Send(QAccessibleEvent(&FEdit, QAccessible::Focus));
    }
}

// The document's text is compared only where it changed; a switch between the
// document and a gap's value changes all of it.
bool TZTEditAccess::ReportTextChange(const TReport& AOld, const TReport& ANew) {
    bool changed = false;
    if (!AOld.GapView && !ANew.GapView) {
        if (FDocChange.Any()) {
            changed = ReportText(View(FDocChange.Removed()),
                                 Text().mid(FDocChange.From(), FDocChange.InsertedLength()),
                                 FDocChange.From());
        }
    } else if (AOld.GapView != ANew.GapView || AOld.GapText != ANew.GapText) {
        // What the document's text was when it was last reported.
        const std::u16string doc =
            AOld.GapView ? std::u16string() : FDocChange.Reported(DocText().Text16());
        changed = ReportText(AOld.GapView ? QStringView(AOld.GapText) : View(doc), Text(), 0);
    }
    FDocChange.Clear();
    return changed;
}

// One removal and one insertion cover the stretch between the common start and end.
bool TZTEditAccess::ReportText(QStringView AOld, QStringView ANew, int ABase) {
    const qsizetype shorter = std::min(AOld.size(), ANew.size());
    qsizetype head = 0;
    while (head < shorter && AOld.at(head) == ANew.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           AOld.at(AOld.size() - 1 - tail) == ANew.at(ANew.size() - 1 - tail))
        ++tail;
    // A surrogate pair is never cut in two.
    if (head > 0 && AOld.size() > head && AOld.at(head - 1).isHighSurrogate()) --head;
    if (tail > 0 && AOld.size() - tail > head && AOld.at(AOld.size() - tail).isLowSurrogate())
        --tail;
    const QString removed = AOld.mid(head, AOld.size() - head - tail).toString();
    const QString inserted = ANew.mid(head, ANew.size() - head - tail).toString();
    const int at = ABase + int(head);
    if (!removed.isEmpty()) Send(QAccessibleTextRemoveEvent(&FEdit, at, removed));
    if (!inserted.isEmpty()) Send(QAccessibleTextInsertEvent(&FEdit, at, inserted));
    return !removed.isEmpty() || !inserted.isEmpty();
}
