// Input methods through hand-made QInputMethodEvents: the composition shown inline
// and never in the document, commits and replacements as single undo steps, and
// the answers to the input method's queries.
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "assist/qt/ztemojipopup.h"
#include "model/zttext.h"
#include "ztedit_fixture.h"

namespace {

// One input-method event: a composition (underlined as a whole, its caret at
// Cursor, -1: the end) and a commit replacing ReplaceLength UTF-16 units from
// ReplaceStart around the caret.
struct TImeStep {
    // Composition text. An empty string with an empty commit ends any composition.
    const char* Preedit = "";
    const char* Commit = "";
    // Relative to the caret in UTF-16 units: -1 with length 1 replaces the unit just before it.
    int ReplaceStart = 0;
    int ReplaceLength = 0;
    int Cursor = -1;
};

// The underline spans the whole composition. A Cursor attribute of length 1 makes the composition
// caret visible, at Cursor or, when Cursor is -1, at the composition's UTF-16 length.
void SendStep(QWidget* AWidget, const TImeStep& AStep) {
    const QString Preedit = QString::fromUtf8(AStep.Preedit);
    QTextCharFormat Under;
    Under.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QList<QInputMethodEvent::Attribute> Attributes{
        {QInputMethodEvent::TextFormat, 0, int(Preedit.size()), Under},
        {QInputMethodEvent::Cursor, AStep.Cursor < 0 ? int(Preedit.size()) : AStep.Cursor, 1}};
    QInputMethodEvent Event(Preedit, Attributes);
    Event.setCommitString(QString::fromUtf8(AStep.Commit), AStep.ReplaceStart, AStep.ReplaceLength);
    QApplication::sendEvent(AWidget, &Event);
}

class TZTImeTest : public TZTEditTest {
protected:
    void SetUp() override {
        TZTEditTest::SetUp();
        // Counts change notifications, which the tests compare against the number of commits.
        Edit->OnChange = [this](TZTEdit&) { ++Changes; };
    }
    void Send(const TImeStep& AStep) { SendStep(Edit.get(), AStep); }
    void Caret(const TZTPos& APos) { Edit->Core().SetCaret(APos, false); }
    // The layout's own record of the composition. ShownInLayout checks that it was also turned
    // into fragments.
    std::string Shown() const { return Edit->Layout().Preedit().Text; }
    // The composed fragments of the caret's container, their texts joined.
    std::string ShownInLayout() {
        // The layout is rebuilt first so the fragments reflect the last event. Fragments with
        // PreeditStart >= 0 belong to the composition. With no container the result is "".
        Edit->EnsureLayout();
        const TZTContainer* C = Edit->Layout().ContainerOf(Edit->Core().Caret());
        std::string Text;
        if (C)
            for (const TZTFragment& F : C->Frags)
                if (F.PreeditStart >= 0) Text += F.Text;
        return Text;
    }
    QVariant Query(Qt::InputMethodQuery AQuery) {
        return static_cast<QWidget*>(Edit.get())->inputMethodQuery(AQuery);
    }
    // Converted to RGB32 so pixelColor compares against plain opaque colours.
    QImage Render() { return Edit->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    int Changes = 0;
};

struct TImeCase {
    const char* Name;
    const char* Before;
    TZTPos Caret;
    std::vector<TImeStep> Steps;
    const char* After;
    const char* Composing; // what is still shown at the end
    int UndoSteps;         // undos back to Before, one per commit
};

TEST_F(TZTImeTest, SequencesOfEvents) {
    // Hangul trace: "ㅎ" is composed, "하" committed after "ab", then "한" is committed with start
    // -1, length 1, replacing "하". The result is "ab한" with two commits, hence two undo steps.
    // Emoji trace: ZTPos offsets count code points, so offset 2 is after the emoji. The
    // replacement -2, 2 covers its two UTF-16 units, leaving "a" and then "b".
    const TImeCase Cases[] = {
        {"composition shown, document unchanged", "ab", {0, 0, 2}, {{"ni"}}, "ab", "ni", 0},
        {"composition updated", "ab", {0, 0, 2}, {{"n"}, {"ni"}, {"你"}}, "ab", "你", 0},
        {"composition cancelled", "ab", {0, 0, 2}, {{"ni"}, {""}}, "ab", "", 0},
        {"commit inserts once", "ab", {0, 0, 1}, {{"ni"}, {"", "你"}}, "a你b", "", 1},
        {"commit and the next composition",
         "ab",
         {0, 0, 2},
         {{"ni"}, {"hao", "你"}},
         "ab你",
         "hao",
         1},
        {"two commits are two steps", "ab", {0, 0, 2}, {{"", "你"}, {"", "好"}}, "ab你好", "", 2},
        {"Hangul: the previous syllable replaced",
         "ab",
         {0, 0, 2},
         {{"ㅎ"}, {"", "하"}, {"", "한", -1, 1}},
         "ab한",
         "",
         2},
        {"replacement before, in UTF-16 units", "a😀", {0, 0, 2}, {{"", "b", -2, 2}}, "ab", "", 1},
        {"replacement after the caret", "abcd", {0, 0, 1}, {{"", "X", 1, 2}}, "abX", "", 1},
        {"deleting surrounding text", "abcd", {0, 0, 4}, {{"", "", -2, 2}}, "ab", "", 1},
        {"in a heading", "# Titel", {0, 0, 5}, {{"ni"}, {"", "你"}}, "# Titel你", "", 1},
        {"in a list item",
         "- eins\n- zwei",
         {1, 0, 4},
         {{"ni"}, {"", "你"}},
         "- eins\n- zwei你",
         "",
         1},
        {"in a table cell",
         "| a | b |\n| --- | --- |\n| c | d |",
         {0, 3, 1},
         {{"ni"}, {"", "你"}},
         "| a | b |\n| --- | --- |\n| c | d你 |",
         "",
         1},
        {"in a code block", "```\nx\n```", {0, 0, 1}, {{"ni"}, {"", "你"}}, "```\nx你\n```", "", 1},
    };
    for (const TImeCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Load(C.Before);
        Caret(C.Caret);
        // Reset after Load and caret placement so only the case's own events are counted.
        Changes = 0;
        for (const TImeStep& S : C.Steps) Send(S);
        EXPECT_EQ(Md(), C.After);
        EXPECT_EQ(Shown(), C.Composing);
        EXPECT_EQ(ShownInLayout(), C.Composing) << "laid out in the caret's container";
        EXPECT_EQ(Changes, C.UndoSteps) << "a change event for each commit, none for compositions";
        // Undoing exactly UndoSteps times must reach Before with nothing left to undo. That proves
        // compositions pushed no undo steps.
        for (int I = 0; I < C.UndoSteps; ++I) EXPECT_TRUE(Edit->Undo());
        EXPECT_EQ(Md(), C.Before);
        EXPECT_FALSE(Edit->CanUndo());
        // An empty event ends any composition still open before the next case loads.
        Send({});
    }
}

TEST_F(TZTImeTest, CompositionIsDrawnUnderlinedAndPushesTheTextAfterIt) {
    Load("ab cd");
    Caret(ZTPos(0, 0, 2));
    Edit->EnsureLayout();
    int32_t X0 = 0, Y = 0, H = 0;
    // X of the end of "ab cd" before composing. The composition at offset 2 must push it right by
    // the composition's width, within one pixel.
    ASSERT_TRUE(Edit->Layout().PosToPoint(ZTPos(0, 0, 5), X0, Y, H));
    Send({"WWW"});
    Edit->EnsureLayout();
    const TZTContainer& C = *Edit->Layout().ContainerOf(ZTPos(0, 0, 0));
    const auto It = std::find_if(C.Frags.begin(), C.Frags.end(),
                                 [](const TZTFragment& F) { return F.PreeditStart >= 0; });
    ASSERT_NE(It, C.Frags.end());
    const TZTMetrics& M = *Edit->Layout().Metrics();
    EXPECT_EQ(It->Width, M.TextWidth("WWW", It->Font));
    int32_t X1 = 0;
    ASSERT_TRUE(Edit->Layout().PosToPoint(ZTPos(0, 0, 5), X1, Y, H));
    EXPECT_NEAR(X1 - X0, It->Width, 1)
        << "the text after the caret moved by the composition's width";

    const TZTLine& Line = C.Lines[0];
    // Converts layout coordinates of the container to widget pixels: contents origin plus
    // container position, minus the vertical scroll.
    const QPoint Origin =
        Edit->contentsRect().topLeft() +
        QPoint(Edit->Layout().ContainerX(C),
               Edit->Layout().ContainerY(Edit->Layout().Blocks(0), C) - Edit->ScrollY());
    // The row where the test expects the underline: one pixel below the baseline plus a twelfth of
    // the ascent.
    const int32_t UnderY = Line.Baseline + 1 + M.Ascent(It->Font) / 12;
    const QImage Shot = Render();
    EXPECT_EQ(Shot.pixelColor(Origin + QPoint(It->X + It->Width / 2, UnderY)), QColor(Qt::black))
        << "underlined";
    // Four pixels left of the composition, inside the existing text, the same row must stay white.
    EXPECT_EQ(Shot.pixelColor(Origin + QPoint(It->X - 4, UnderY)), QColor(Qt::white))
        << "the text before is not";
    EXPECT_EQ(Md(), "ab cd");
}

TEST_F(TZTImeTest, CaretRectangleFollowsTheCompositionCaret) {
    Load("ab");
    Caret(ZTPos(0, 0, 2));
    // Composition caret after one, then after three, of the "WWW" units. The rectangles must
    // differ by the width of "WW" in the normal font.
    Send({"WWW", "", 0, 0, 1});
    const QRect One = Query(Qt::ImCursorRectangle).toRect();
    Send({"WWW", "", 0, 0, 3});
    const QRect Three = Query(Qt::ImCursorRectangle).toRect();
    const TZTMetrics& M = *Edit->Layout().Metrics();
    EXPECT_NEAR(Three.x() - One.x(),
                M.TextWidth("WW", ZTFontSpec(mfrNormal, false, false, false, false)), 1);
    EXPECT_EQ(Query(Qt::ImAnchorRectangle).toRect(), Three) << "no selection: the caret";
    // CaretRect is in contents coordinates. Shifted by the contents origin it equals the rectangle
    // the input method is told.
    EXPECT_EQ(Edit->CaretRect().translated(Edit->contentsRect().topLeft()), Three);
}

TEST_F(TZTImeTest, HiddenCompositionCaretIsNotDrawn) {
    Load("ab");
    Caret(ZTPos(0, 0, 2));
    // A Cursor attribute of length 0 hides the composition caret, so no black caret pixel may be
    // drawn.
    QInputMethodEvent Event("xy", {{QInputMethodEvent::Cursor, 1, 0}});
    QApplication::sendEvent(Edit.get(), &Event);
    EXPECT_FALSE(Edit->Layout().Preedit().CursorVisible);
    const QRect Caret = Edit->CaretRect().translated(Edit->contentsRect().topLeft());
    const QImage Shot = Render();
    EXPECT_NE(Shot.pixelColor(Caret.left(), Caret.top() + 1), QColor(Qt::black));
}

TEST_F(TZTImeTest, SelectionAttributeSelectsInTheSurroundingText) {
    Load("eins\n\nHallo 😀 Welt");
    Caret(ZTPos(1, 0, 0));
    // Start 9 is counted in UTF-16 units of the caret's container "Hallo 😀 Welt": "Hallo " is 6,
    // the emoji 2, the blank 1. That puts the start at "Welt", and the caret ends at its end, code
    // point offset 12.
    QInputMethodEvent Event(QString(), {{QInputMethodEvent::Selection, 9, 4}});
    QApplication::sendEvent(Edit.get(), &Event);
    EXPECT_EQ(Edit->SelectedText(), "Welt") << "9 UTF-16 units: the emoji counts two";
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(1, 0, 12));
    EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), "Welt");
}

TEST_F(TZTImeTest, QueriesAnswerInUtf16UnitsBoundedToTheCaretsContainer) {
    Load("vorher\n\n| a😀b | c |\n|---|---|\n\nnachher");
    Caret(ZTPos(1, 0, 2));
    // Only the table cell "a😀b" is reported, not the paragraphs around it. Caret offset 2 (code
    // points a, emoji) is 3 UTF-16 units.
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), QString::fromUtf8("a😀b"));
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 3) << "UTF-16 units, not code points or bytes";
    Edit->Core().SetCaret(ZTPos(1, 0, 3), true);
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 4);
    EXPECT_EQ(Query(Qt::ImAnchorPosition).toInt(), 3);
    EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), "b");
    EXPECT_TRUE(Query(Qt::ImEnabled).toBool());
    EXPECT_EQ(Query(Qt::ImHints).toInt(), int(Qt::ImhNone));
    // Outside a form gap no length limit is given.
    EXPECT_FALSE(Query(Qt::ImMaximumTextLength).isValid());
    EXPECT_EQ(Query(Qt::ImFont).metaType().id(), QMetaType::QFont);
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Query(Qt::ImEnabled).toBool());

    std::string Long;
    // 5000 repeats of "ab " give 15000 characters, caret at 6000. The reported text is cut to a
    // window of 2000–2048 units with the caret in its middle.
    for (int I = 0; I < 5000; ++I) Long += "ab ";
    Load(Long);
    Caret(ZTPos(0, 0, 6000));
    const QString Around = Query(Qt::ImSurroundingText).toString();
    EXPECT_LE(Around.size(), 2048);
    EXPECT_GE(Around.size(), 2000);
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), Around.size() / 2);
}

TEST_F(TZTImeTest, TypingShortcutsRunOnCommittedTextOnly) {
    Load("");
    Type(":");
    Send({")"});
    EXPECT_EQ(Md(), ":") << "a composition converts nothing";
    // The committed ")" must give the same result as typing ":)" directly, whatever that
    // conversion produces.
    Send({"", ")"});
    const std::string Committed = Md();
    Load("");
    Type(":)");
    EXPECT_EQ(Committed, Md()) << "a commit converts as typing does";
}

TEST_F(TZTImeTest, ClicksFocusScrollingAndOutsideChangesEndTheComposition) {
    std::string Long;
    for (int I = 0; I < 60; ++I) Long += "Absatz " + std::to_string(I) + "\n\n";
    // Each action must end an open composition: a click, losing focus, scrolling, an outside
    // append, select-all, or a caret key. The 60 paragraphs make room for SetScrollY(200).
    const std::function<void()> Enders[] = {
        [&] { Clicks(PointOf(ZTPos(0, 0, 1)), 1); },
        [&] { Edit->clearFocus(); },
        [&] { Edit->SetScrollY(200); },
        [&] { Edit->AppendMarkdown("Neu", false); },
        [&] { Edit->SelectAll(); },
        [&] { Key(Qt::Key_Left); },
    };
    for (const auto& End : Enders) {
        Load(Long);
        Edit->setFocus();
        Caret(ZTPos(0, 0, 3));
        Send({"ni"});
        ASSERT_TRUE(Edit->Composing());
        const std::string Before = Md();
        End();
        EXPECT_FALSE(Edit->Composing());
        EXPECT_EQ(ShownInLayout(), "");
        EXPECT_EQ(Md().find("ni"), std::string::npos) << "never half a composition in the text";
        // The start of the text is unchanged: only the composition was dropped, and the append
        // adds at the end.
        EXPECT_EQ(Md().substr(0, 10), Before.substr(0, 10));
    }
}

TEST_F(TZTImeTest, UndoDuringCompositionDropsIt) {
    Load("ab");
    Caret(ZTPos(0, 0, 2));
    Send({"", "c"});
    Send({"ni"});
    // One Undo both drops the open composition and reverts the commit of "c".
    EXPECT_TRUE(Edit->Undo());
    EXPECT_FALSE(Edit->Composing());
    EXPECT_EQ(Md(), "ab");
}

TEST_F(TZTImeTest, CompositionInAFormGap) {
    Load("Ort: {{?Ort=Berlin}}");
    Edit->SetFormMode(true);
    // Focusing the gap selects its whole value, and the gap limits input to 500 characters.
    ASSERT_TRUE(Edit->FocusGap(0));
    EXPECT_TRUE(Query(Qt::ImEnabled).toBool());
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), "Berlin");
    EXPECT_EQ(Query(Qt::ImMaximumTextLength).toInt(), 500);
    EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), "Berlin");
    Key(Qt::Key_End);
    const QRect Before = Query(Qt::ImCursorRectangle).toRect();
    Send({"ni"});
    EXPECT_EQ(Edit->GetGapValue("Ort"), "Berlin") << "the value is unchanged while composing";
    Edit->EnsureLayout();
    TZTRect R;
    TZTFontSpec Font;
    ASSERT_TRUE(Edit->Layout().ChipInfo(Edit->Layout().Preedit().Pos, R, Font));
    const TZTContainer& C = *Edit->Layout().ContainerOf(ZTPos(0, 0, 0));
    // The composition is laid out inside the gap's chip after the value, while the stored value
    // stays "Berlin".
    EXPECT_EQ(C.Frags.back().Text, "Berlinni");
    EXPECT_GT(Query(Qt::ImCursorRectangle).toRect().x(), Before.x());
    Send({"", "你"});
    EXPECT_EQ(Edit->GetGapValue("Ort"), "Berlin你");
    EXPECT_FALSE(Edit->Composing());
    // Start -1, length 1 replaces the single UTF-16 unit of "你" just before the caret.
    Send({"", "X", -1, 1});
    EXPECT_EQ(Edit->GetGapValue("Ort"), "BerlinX") << "a replacement inside the value";
    Edit->SetFormMode(false);
    // Caret at offset 0 lies outside the gap. In form mode, commits there are swallowed and end
    // the composition.
    Caret(ZTPos(0, 0, 0));
    Edit->SetFormMode(true);
    const std::string Form = Md();
    Send({"ni"});
    Send({"", "你"});
    EXPECT_FALSE(Edit->Composing());
    EXPECT_EQ(Md(), Form) << "form mode outside a gap takes no text";
}

TEST_F(TZTImeTest, CompositionInTheEmojiPickersSearch) {
    Load("ab");
    Caret(ZTPos(0, 0, 2));
    // While the picker is open, input-method text goes to its search field. The composition is
    // kept apart from the query, and only the commit moves into it.
    ASSERT_TRUE(Edit->ShowEmojiPicker());
    TZTEmojiPopup& Picker = *Edit->EmojiPopup();
    const QRect Empty = Query(Qt::ImCursorRectangle).toRect();
    Send({"smi"});
    EXPECT_EQ(Picker.Preedit(), "smi");
    EXPECT_EQ(Picker.Query(), "");
    EXPECT_GT(Query(Qt::ImCursorRectangle).toRect().x(), Empty.x())
        << "the candidates open at the search";
    Send({"", "smile"});
    EXPECT_EQ(Picker.Query(), "smile");
    EXPECT_EQ(Picker.Preedit(), "");
    EXPECT_EQ(Md(), "ab");
}

} // namespace
