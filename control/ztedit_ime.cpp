// Input methods: the composition shown inline where the text will land (running
// text, the gap being edited, the emoji picker's search), commits with their
// replacements and selections, and the answers to what input methods ask.
// The composition never enters the document: only a commit changes it.
#include <algorithm>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QTextCharFormat>

#include "assist/qt/ztemojipopup.h"
#include "control/ztedit.h"
#include "editing/ztcompose.h"
#include "model/ztfields.h"
#include "model/zttext.h"
#include "render/qt/ztcanvas.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/qt/ztpaint_preedit.h"

namespace {

// How much text around the caret an input method sees, in UTF-16 units.
constexpr int32_t CSurroundingMax = 2048;

TZTPreeditUnderline UnderlineOf(const QTextCharFormat& AFormat) {
    switch (AFormat.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        return AFormat.fontUnderline() ? mpuSolid : mpuNone;
    case QTextCharFormat::SingleUnderline:
        return mpuSolid;
    default:
        return mpuDotted;
    }
}

TZTColor BrushColor(const QBrush& ABrush) {
    return ABrush.style() == Qt::NoBrush ? clDefault : ZTColorOf(ABrush.color());
}

// The composition an event carries, its positions turned into code points. Without
// any format from the input method it is underlined as a whole.
TZTPreedit PreeditOf(const QInputMethodEvent& AEvent) {
    TZTPreedit P;
    P.Text = AEvent.preeditString().toStdString();
    const TZTUtf16Units Units = ZTUtf16Units(P.Text);
    const auto CodePoint = [&](int AUnits) { return ZTStepUtf16(Units, 0, AUnits); };
    P.Cursor = int32_t(Units.size());
    for (const QInputMethodEvent::Attribute& A : AEvent.attributes()) {
        if (A.type == QInputMethodEvent::Cursor) {
            P.Cursor = CodePoint(A.start);
            P.CursorVisible = A.length > 0;
        } else if (A.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat F = qvariant_cast<QTextFormat>(A.value).toCharFormat();
            const int32_t Start = CodePoint(A.start);
            P.Spans.push_back({Start, CodePoint(A.start + A.length) - Start, UnderlineOf(F),
                               BrushColor(F.foreground()), BrushColor(F.background())});
        }
    }
    if (P.Spans.empty()) P.Spans.push_back({0, int32_t(Units.size())});
    return P;
}

} // namespace

// ---- Events ----

void TZTEdit::inputMethodEvent(QInputMethodEvent* AEvent) {
    AEvent->accept();
    const bool Commits = !AEvent->commitString().isEmpty() || AEvent->replacementLength() > 0;
    TZTPreedit Preedit = PreeditOf(*AEvent);
    if (!TypingAllowed()) return ShowComposition({});
    if (EmojiPickerVisible()) {
        if (!AEvent->commitString().isEmpty()) TypeText(AEvent->commitString());
        FEmojiPopup->SetPreedit(Preedit.Text);
        updateMicroFocus();
        return;
    }
    const bool Selects =
        std::any_of(AEvent->attributes().begin(), AEvent->attributes().end(),
                    [](const auto& A) { return A.type == QInputMethodEvent::Selection; });
    // Nothing to do, as when a reset reports back while the document changes.
    if (!Commits && !Selects && Preedit.Text.empty() && !Composing()) return;
    // The old composition goes before anything changes, so it is never mistaken for text.
    ShowComposition({});
    if (Commits) CommitComposed(*AEvent);
    if (Selects) SelectFromInputMethod(*AEvent);
    if (!Preedit.Text.empty()) {
        const TZTGapEditor& Gap = FCore->GapEditor();
        Preedit.Pos = GapEditing() ? Gap.Pos() : FCore->Caret();
        Preedit.ChipIndex = GapEditing() ? Gap.Caret() : -1;
        ShowComposition(Preedit);
    }
    AfterOperation();
    updateMicroFocus();
}

void TZTEdit::CommitComposed(const QInputMethodEvent& AEvent) {
    const std::string Text = AEvent.commitString().toStdString();
    if (!GapEditing()) {
        // Only typed text may open the emoji suggestions.
        struct TTyping {
            bool& Flag;
            ~TTyping() { Flag = false; }
        } Typing{FSugTyped = true};
        FCore->CommitComposition(Text, AEvent.replacementStart(), AEvent.replacementLength());
        return;
    }
    TZTGapEditor& Gap = FCore->GapEditor();
    if (AEvent.replacementLength() <= 0 && AEvent.replacementStart() == 0) {
        Gap.Insert(Text);
        return;
    }
    const TZTRun* Run = Gap.Run();
    std::string Value = Run ? std::string(Run->Value) : std::string();
    const TZTUtf16Units Units = ZTUtf16Units(Value);
    const int32_t From = ZTStepUtf16(Units, Gap.Caret(), AEvent.replacementStart());
    const int32_t To = ZTStepUtf16(Units, From, std::max(AEvent.replacementLength(), 0));
    const int64_t A = ZTUTF8Offset(Value, From);
    Value.replace(size_t(A), size_t(ZTUTF8Offset(Value, To) - A), Text);
    Gap.Apply(Value, From + int32_t(ZTUTF8Length(Text)));
}

// A selection attribute counts in the surrounding text the input method was given.
void TZTEdit::SelectFromInputMethod(const QInputMethodEvent& AEvent) {
    for (const QInputMethodEvent::Attribute& A : AEvent.attributes()) {
        if (A.type != QInputMethodEvent::Selection) continue;
        if (GapEditing()) {
            TZTGapEditor& Gap = FCore->GapEditor();
            const TZTUtf16Units Units =
                ZTUtf16Units(Gap.Run() ? std::string_view(Gap.Run()->Value) : std::string_view());
            Gap.Move(ZTStepUtf16(Units, 0, A.start), false);
            Gap.Move(ZTStepUtf16(Units, 0, A.start + A.length), true);
            continue;
        }
        const TZTSurroundingText S = ZTSurroundingText(*FCore, CSurroundingMax);
        const TZTUtf16Units Units = ZTUtf16Units(S.Text);
        TZTPos P = FCore->Caret();
        P.Offset = S.Start + ZTStepUtf16(Units, 0, A.start);
        FCore->SetCaret(P, false);
        P.Offset = S.Start + ZTStepUtf16(Units, 0, A.start + A.length);
        FCore->SetCaret(P, true);
    }
}

// ---- The composition on screen ----

void TZTEdit::ShowComposition(const TZTPreedit& APreedit) {
    if (FEmojiPopup) FEmojiPopup->SetPreedit({});
    const TZTPreedit& Old = FLayout.Preedit();
    if (Old == APreedit) return;
    const int32_t OldBlock = Old.Active() ? Old.Pos.Block : -1;
    FLayout.SetPreedit(APreedit);
    // A relayout of a block "replaced by itself", so that it merges with any change
    // pending, and with one that follows.
    if (OldBlock >= 0) QueueRelayout(OldBlock, 1, 1);
    if (APreedit.Active() && APreedit.Pos.Block != OldBlock)
        QueueRelayout(APreedit.Pos.Block, 1, 1);
    RestartBlink();
    update();
}

void TZTEdit::FinishComposition() {
    if (!Composing() && !(FEmojiPopup && !FEmojiPopup->Preedit().empty())) return;
    // An input method commits right away, through inputMethodEvent; without one the
    // composition is dropped.
    QGuiApplication::inputMethod()->commit();
    ShowComposition({});
}

void TZTEdit::CancelComposition() {
    if (!Composing()) return;
    ShowComposition({});
    QGuiApplication::inputMethod()->reset();
}

// The caret moved away from the composition by other means than the input method.
void TZTEdit::CompositionFollowsCaret() {
    if (!Composing()) return;
    const TZTPreedit& P = FLayout.Preedit();
    const TZTGapEditor& Gap = FCore->GapEditor();
    const bool InPlace = P.ChipIndex >= 0
                             ? GapEditing() && Gap.Pos() == P.Pos && Gap.Caret() == P.ChipIndex
                             : !FCore->HasSelection() && FCore->Caret() == P.Pos;
    if (!InPlace) CancelComposition();
}

bool TZTEdit::PreeditCaretRect(QRect& ARect) {
    const TZTPreedit& P = FLayout.Preedit();
    int32_t X = 0, Y = 0, H = 0;
    if (!P.Active() || P.ChipIndex >= 0 || !FLayout.PreeditCaret(X, Y, H)) return false;
    ARect = QRect(X, Y - FScrollY, std::clamp(logicalDpiY() / 96, 1, 2), H);
    return true;
}

bool TZTEdit::CaretHidden() const {
    return Composing() && !FLayout.Preedit().CursorVisible;
}

// ---- The gap being edited, as shown while composing ----

int32_t TZTEdit::GapShownLength() const {
    const TZTPreedit& P = FLayout.Preedit();
    return P.Active() && P.ChipIndex >= 0 ? int32_t(ZTUTF8Length(P.Text)) : 0;
}

std::string TZTEdit::GapShownValue() const {
    const TZTRun* Run = FCore->GapEditor().Run();
    std::string Value = Run ? std::string(Run->Value) : std::string();
    if (GapShownLength() > 0) {
        const TZTPreedit& P = FLayout.Preedit();
        Value.insert(size_t(ZTUTF8Offset(Value, P.ChipIndex)), P.Text);
    }
    return Value;
}

// Value indices after the composition move behind it.
int32_t TZTEdit::GapShownIndex(int32_t AIndex) const {
    const int32_t N = GapShownLength();
    return N > 0 && AIndex > FLayout.Preedit().ChipIndex ? AIndex + N : AIndex;
}

int32_t TZTEdit::GapShownCaret() const {
    const int32_t Caret = GapShownIndex(FCore->GapEditor().Caret());
    return GapShownLength() > 0 ? Caret + FLayout.Preedit().Cursor : Caret;
}

void TZTEdit::DrawGapPreedit(QPainter& APainter) {
    const TZTPreedit& P = FLayout.Preedit();
    TZTRect R;
    TZTFontSpec Font;
    if (GapShownLength() == 0 || !FLayout.ChipInfo(P.Pos, R, Font)) return;
    const std::string Shown = GapShownValue();
    const int32_t Baseline = R.Top + 1 + FMetrics->Ascent(Font) - FScrollY;
    const int32_t Y = Baseline + 1 + FMetrics->Ascent(Font) / 12;
    TZTCanvas Canvas(APainter);
    for (const TZTPreeditSpan& S : P.Spans) {
        int32_t X1 = 0, X2 = 0;
        if (FLayout.ChipCaretX(P.Pos, Shown, P.ChipIndex + S.Start, X1) &&
            FLayout.ChipCaretX(P.Pos, Shown, P.ChipIndex + S.Start + S.Length, X2))
            ZTPreeditUnderline(Canvas, X1, X2, Y, S.Underline, ZTColorToRGB(TextColor()));
    }
}

// ---- What input methods ask ----

QVariant TZTEdit::inputMethodQuery(Qt::InputMethodQuery AQuery) const {
    auto* Self = const_cast<TZTEdit*>(this);
    switch (AQuery) {
    case Qt::ImEnabled:
        // Also in form mode between gaps: the input method stays connected for the gap
        // the person opens next, and what it commits there lands nowhere, as keys do.
        return !FReadOnly;
    case Qt::ImCursorRectangle:
        return Self->InputCaretRect();
    case Qt::ImAnchorRectangle:
        return Self->InputAnchorRect();
    case Qt::ImFont:
        return FMetrics->Select(ZTFontSpec(mfrNormal, false, false, false, false));
    case Qt::ImHints:
        return int(Qt::ImhNone);
    case Qt::ImMaximumTextLength:
        return GapEditing() ? QVariant(int(ZT_MAX_GAP_VALUE)) : QVariant();
    case Qt::ImCurrentSelection:
        return QString::fromStdString(GapEditing() ? FCore->GapEditor().SelectedText()
                                                   : SelectedText());
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return SurroundingQuery(AQuery);
    default:
        return QFrame::inputMethodQuery(AQuery);
    }
}

QVariant TZTEdit::SurroundingQuery(Qt::InputMethodQuery AQuery) const {
    TZTSurroundingText S;
    if (GapEditing()) {
        const TZTGapEditor& Gap = FCore->GapEditor();
        S.Text = Gap.Run() ? std::string(Gap.Run()->Value) : std::string();
        const TZTUtf16Units Units = ZTUtf16Units(S.Text);
        S.Cursor = ZTUtf16Between(Units, 0, Gap.Caret());
        S.Anchor = ZTUtf16Between(Units, 0, Gap.Anchor());
    } else {
        S = ZTSurroundingText(*FCore, CSurroundingMax);
    }
    if (AQuery == Qt::ImSurroundingText) return QString::fromStdString(S.Text);
    return AQuery == Qt::ImCursorPosition ? S.Cursor : S.Anchor;
}

// Widget coordinates: where the candidate window goes.
QRect TZTEdit::InputCaretRect() {
    if (EmojiPickerVisible()) {
        const QRect R = FEmojiPopup->SearchCaretRect();
        return QRect(mapFromGlobal(FEmojiPopup->mapToGlobal(R.topLeft())), R.size());
    }
    return CaretRect().translated(contentsRect().topLeft());
}

QRect TZTEdit::InputAnchorRect() {
    if (!FCore->HasSelection() && !FCore->GapEditor().Active()) return InputCaretRect();
    QRect R = CaretRect();
    int32_t X = 0, Y = 0, H = 0;
    const TZTGapEditor& Gap = FCore->GapEditor();
    if (Gap.Active()) {
        if (FLayout.ChipCaretX(Gap.Pos(), GapShownValue(), GapShownIndex(Gap.Anchor()), X))
            R.moveLeft(X);
    } else if (FLayout.PosToPoint(FCore->Anchor(), X, Y, H)) {
        R = QRect(X, Y - FScrollY, R.width(), H);
    }
    return R.translated(contentsRect().topLeft());
}
