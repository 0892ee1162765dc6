// The control's accessible interface, as assistive technology sees it through Qt.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include "assist/qt/ztemojipopup.h"
#include "assist/qt/ztemojisuggestpopup.h"
#include "assist/qt/ztkeyhelppopup.h"
#include "assist/qt/ztminibar.h"
#include "assist/qt/ztpopup_accessible.h"
#include "assist/qt/ztsnippetpopup.h"
#include "control/ztedit_access.h"
#include "export/ztplaintext.h"
#include "support/ztrandomdoc.h"
#include "ztedit_fixture.h"

namespace {

// One accessibility report as the tests read it; only the fields that fit its type are filled, the
// rest keep their -1, empty or null defaults.
struct TEventRecord {
    QAccessible::Event Type = QAccessible::InvalidEvent;
    int Position = -1;
    QString Text;
    int SelStart = -1;
    int SelEnd = -1;
    // The object the event is about (a panel's entry for a focus event).
    QAccessibleInterface* Iface = nullptr;
};

// Points at the running test's Events between SetUp and TearDown and is null otherwise, so reports
// arriving outside a test are dropped.
std::vector<TEventRecord>* GEvents = nullptr;

// The sink TZTEditAccess calls for each report; it copies the position, text or selection out of
// the event into a record that the test reads later.
void RecordEvent(QAccessibleEvent* AEvent) {
    if (!GEvents) return;
    TEventRecord r;
    r.Type = AEvent->type();
    r.Iface = AEvent->accessibleInterface();
    // Each case casts to the Qt event subclass for that type; other types keep only the type and
    // the interface.
    switch (AEvent->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(AEvent);
        r.Position = e->changePosition();
        r.Text = e->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(AEvent);
        r.Position = e->changePosition();
        r.Text = e->textRemoved();
        break;
    }
    case QAccessible::TextCaretMoved:
        r.Position = static_cast<QAccessibleTextCursorEvent*>(AEvent)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(AEvent);
        r.SelStart = e->selectionStart();
        r.SelEnd = e->selectionEnd();
        break;
    }
    default:
        break;
    }
    GEvents->push_back(r);
}

class TZTAccessibleTest : public TZTEditTest {
protected:
    void SetUp() override {
        TZTEditTest::SetUp();
        // TearDown undoes both steps, so no report is written into a fixture that no longer
        // exists.
        TZTEditAccess::SetEventSink(RecordEvent);
        GEvents = &Events;
    }
    void TearDown() override {
        GEvents = nullptr;
        TZTEditAccess::SetEventSink(nullptr);
    }

    // The interface is queried from Qt on every call instead of being kept, and the text and
    // editable-text interfaces come from that same object.
    QAccessibleInterface* Iface() { return QAccessible::queryAccessibleInterface(Edit.get()); }
    QAccessibleTextInterface* TextIface() { return Iface()->textInterface(); }
    QAccessibleEditableTextInterface* EditIface() { return Iface()->editableTextInterface(); }
    // Reads from 0 to characterCount, so this is the whole text the interface exposes.
    QString AllText() { return TextIface()->text(0, TextIface()->characterCount()); }
    // Lets the reports of the last operation go out, then forgets what came before.
    // Typed as a keyboard delivers it, any character included.
    void TypeText(const QString& AText) {
        // One key event per QChar, with Key_unknown as the key and the character as its text.
        for (const QChar c : AText) KeyWithText(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    void Settle() {
        QApplication::processEvents();
        // Events is cleared after processEvents, so reports that the pending events produce are
        // dropped as well.
        Events.clear();
    }
    // Returns copies of the records of one type; Events is not cleared, so calls in a row see the
    // same reports plus any new ones.
    std::vector<TEventRecord> Of(QAccessible::Event AType) {
        // A panel's repaint request comes first, then the report it schedules.
        QApplication::processEvents();
        QApplication::processEvents();
        std::vector<TEventRecord> out;
        for (const TEventRecord& r : Events)
            if (r.Type == AType) out.push_back(r);
        return out;
    }
    // Offset of the first occurrence in the whole text; a missing needle fails the test but still
    // returns -1.
    int OffsetOfText(const QString& ANeedle) {
        const int at = int(AllText().indexOf(ANeedle));
        EXPECT_GE(at, 0) << ANeedle.toStdString();
        return at;
    }

    // Filled by RecordEvent through GEvents; cleared by Settle and by the session test after each
    // step.
    std::vector<TEventRecord> Events;
};

TEST_F(TZTAccessibleTest, RoleStatesAndTextEqualThePlainTextExport) {
    const char* fixtures[] = {
        "# Titel\n\nEin **fetter** Satz mit [Link](https://a.b) und ![Bild](x.png).\n",
        "- eins\n- zwei\n  - drei\n\n1. a\n2. b\n\n> Zitat  \n> weiter\n",
        "| A | B |\n|---|---|\n| 1 | 2 |\n\n```\ncode 👍🏽\n```\n\n---\n\n{{?Name*}} "
        "{{datum}}\n",
        "",
    };
    ASSERT_NE(Iface(), nullptr);
    EXPECT_EQ(Iface()->role(), QAccessible::EditableText);
    ASSERT_NE(TextIface(), nullptr);
    ASSERT_NE(EditIface(), nullptr);
    // Every fixture, the empty document included, must expose exactly the text that the plain-text
    // export makes of it.
    for (const char* md : fixtures) {
        Load(md);
        EXPECT_EQ(AllText().toStdString(), ZTToPlainText(Edit->Document())) << md;
    }
    EXPECT_TRUE(Iface()->state().editable);
    EXPECT_FALSE(Iface()->state().readOnly);
    // Settle drops the reports from the loads, so the switch to read-only is counted as exactly
    // one StateChanged.
    Settle();
    Edit->SetReadOnly(true);
    EXPECT_TRUE(Iface()->state().readOnly);
    EXPECT_FALSE(Iface()->state().editable);
    EXPECT_EQ(Of(QAccessible::StateChanged).size(), 1u);
    Edit->SetReadOnly(false);
    Settle();
    // Form mode makes the editor read-only and renames it to Formular, each change reported once.
    Edit->SetFormMode(true);
    EXPECT_TRUE(Iface()->state().readOnly);
    EXPECT_EQ(Iface()->text(QAccessible::Name), "Formular");
    EXPECT_EQ(Of(QAccessible::StateChanged).size(), 1u);
    EXPECT_EQ(Of(QAccessible::NameChanged).size(), 1u);
}

TEST_F(TZTAccessibleTest, CharacterRectsAgreeWithTheLayoutAndHitTesting) {
    // The narrow width makes the paragraph wrap, so rectangles are checked on several lines.
    Edit->resize(220, 400);
    Load("Ein recht langer Absatz, der in diesem schmalen Fenster über mehrere Zeilen "
         "umbricht 👍🏽 und weiter geht.\n\n- Punkt **fett**\n");
    const TZTAccessText& text = Edit->Access().DocText();
    const QRect widget(Edit->mapToGlobal(QPoint(0, 0)), Edit->size());
    int checked = 0;
    for (int o = 0; o < TextIface()->characterCount(); ++o) {
        int start = 0, end = 0;
        text.CharBounds(o, start, end);
        // Only the first offset of each character cluster is checked, and only where it holds
        // content and is not a newline.
        if (start != o || !text.FormatAt(o, {}).Content || AllText().at(o) == u'\n') continue;
        const QRect r = TextIface()->characterRect(o);
        ASSERT_TRUE(widget.contains(r.topLeft())) << o;
        int32_t x = 0, y = 0, h = 0;
        ASSERT_TRUE(Edit->Layout().PosToPoint(text.PosAt(o), x, y, h));
        // The expected corner is the layout's point for that position, moved up by the scroll
        // offset, shifted by the contents rectangle and mapped to the screen.
        EXPECT_EQ(r.topLeft(), Edit->mapToGlobal(QPoint(x, y - Edit->ScrollY()) +
                                                 Edit->contentsRect().topLeft()))
            << o;
        EXPECT_EQ(r.height(), h);
        // Hit testing one pixel right of the left edge is checked only for characters wider than 3
        // pixels; more than 80 of them must pass.
        if (r.width() > 3) {
            EXPECT_EQ(TextIface()->offsetAtPoint(QPoint(r.left() + 1, r.center().y())), o) << o;
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
    // A point beyond the widget's bottom-right corner hits no character and gives -1.
    EXPECT_EQ(TextIface()->offsetAtPoint(widget.bottomRight() + QPoint(5, 5)), -1);
}

TEST_F(TZTAccessibleTest, LinesWordsAndCharactersOnWrappedText) {
    Edit->resize(220, 400);
    Load("- Ein recht langer Listenpunkt, der in diesem schmalen Fenster umbricht\n"
         "- zwei 👍🏽\n");
    // The container of the long list item, whose wrapped lines the checks below compare with.
    const TZTContainer& c = *Edit->Layout().Blocks(0).Containers[0];
    ASSERT_GT(c.LineCount(), 2);
    // The lines tile the text; the first carries the marker, each ends where the layout breaks.
    std::vector<QString> lines;
    // Each line must start where the previous one ended and be non-empty, so the lines cover the
    // text without gaps or overlaps.
    for (int o = 0; o < TextIface()->characterCount();) {
        int s = -1, e = -1;
        lines.push_back(TextIface()->textAtOffset(o, QAccessible::LineBoundary, &s, &e));
        ASSERT_EQ(s, o);
        ASSERT_GT(e, o);
        o = e;
    }
    // The long item gives LineCount lines and the second item adds one more.
    ASSERT_EQ(int(lines.size()), c.LineCount() + 1);
    EXPECT_TRUE(lines[0].startsWith("- Ein "));
    EXPECT_EQ(lines.back(), QString::fromUtf8("- zwei 👍🏽"));
    // mid(2) drops the "- " marker, so the layout's character offsets index this string; only the
    // item's last line carries the newline.
    const QString item = AllText().mid(2);
    for (int32_t i = 1; i < c.LineCount(); ++i) {
        const TZTLine& l = c.Lines[size_t(i)];
        const QString feed = i == c.LineCount() - 1 ? "\n" : "";
        EXPECT_EQ(lines[size_t(i)], item.mid(l.CharStart, l.CharCount) + feed);
    }
    int s = -1, e = -1;
    // Two characters into langer lies inside the word, so WordBoundary must return the whole word.
    const int inLong = OffsetOfText("langer") + 2;
    EXPECT_EQ(TextIface()->textAtOffset(inLong, QAccessible::WordBoundary, &s, &e), "langer");
    EXPECT_EQ(TextIface()->textAfterOffset(inLong, QAccessible::LineBoundary, &s, &e), lines[1]);
    EXPECT_EQ(
        TextIface()->textBeforeOffset(OffsetOfText("zwei"), QAccessible::LineBoundary, &s, &e),
        lines[lines.size() - 2]);
    const int emoji = OffsetOfText(QString::fromUtf8("👍"));
    // The cluster is four UTF-16 code units; an offset one unit inside it still returns the whole
    // cluster, from s to e.
    EXPECT_EQ(TextIface()->textAtOffset(emoji + 1, QAccessible::CharBoundary, &s, &e),
              QString::fromUtf8("👍🏽"));
    EXPECT_EQ(e - s, 4);
}

TEST_F(TZTAccessibleTest, EditingThroughTheInterfaceEqualsEditingWithKeys) {
    const std::string start = "# Titel\n\nEin Satz mit Worten.";
    // A second editor is changed with real key events, and the interface's edits on Edit must
    // leave the same Markdown after each step.
    TZTEdit byKeys;
    byKeys.SetMarkdown(start);
    Load(start);
    // Insert "neuer " before "Satz".
    byKeys.Core().SetCaret(ZTPos(1, 0, 4), false);
    for (const char* k : {"n", "e", "u", "e", "r", " "}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(k));
        QApplication::sendEvent(&byKeys, &press);
    }
    EditIface()->insertText(OffsetOfText("Satz"), "neuer ");
    EXPECT_EQ(Md(), byKeys.Markdown());
    // Delete " mit Worten" (Backspace over a selection).
    const int from = OffsetOfText(" mit"), to = OffsetOfText(".");
    // Paragraph offsets are whole-text offsets minus that of Ein, where the paragraph starts; the
    // second call extends a selection to the full stop.
    byKeys.Core().SetCaret(ZTPos(1, 0, from - OffsetOfText("Ein")), false);
    byKeys.Core().SetCaret(ZTPos(1, 0, to - OffsetOfText("Ein")), true);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&byKeys, &backspace);
    EditIface()->deleteText(from, to);
    EXPECT_EQ(Md(), byKeys.Markdown());
    EXPECT_EQ(Md(), "# Titel\n\nEin neuer Satz.");
    // Replacing is one step, and each change undoes on its own.
    EditIface()->replaceText(OffsetOfText("Titel"), OffsetOfText("Titel") + 5, "Kopf");
    EXPECT_EQ(Md(), "# Kopf\n\nEin neuer Satz.");
    // Three undos step back through the replacement, the deletion and the insertion in turn, each
    // restoring one change.
    ASSERT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "# Titel\n\nEin neuer Satz.");
    ASSERT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), "# Titel\n\nEin neuer Satz mit Worten.");
    ASSERT_TRUE(Edit->Undo());
    EXPECT_EQ(Md(), start);
    // Caret and selection set through the interface are the editor's.
    TextIface()->setSelection(0, OffsetOfText("Satz"), OffsetOfText("Satz") + 4);
    EXPECT_EQ(Edit->SelectedText(), "Satz");
    int s = 0, e = 0;
    TextIface()->selection(0, &s, &e);
    EXPECT_EQ(AllText().mid(s, e - s), "Satz");
    TextIface()->setCursorPosition(OffsetOfText("mit"));
    // The whole-text offset of mit maps to paragraph offset 9, and moving the caret leaves no
    // selection.
    EXPECT_EQ(Edit->Core().Caret(), ZTPos(1, 0, 9));
    EXPECT_EQ(TextIface()->selectionCount(), 0);
    // A read-only editor refuses.
    Edit->SetReadOnly(true);
    // The insertion is refused while read-only, so the Markdown is still the loaded text.
    EditIface()->insertText(0, "x");
    EXPECT_EQ(Md(), start);
}

TEST_F(TZTAccessibleTest, EventsCarryTheRightOffsets) {
    // Absatz follows the cluster, so its offset depends on counting the cluster in UTF-16 units.
    Load("Ein Satz.\n\nZweiter 👍🏽 Absatz\n");
    const int second = OffsetOfText("Absatz");
    TextIface()->setCursorPosition(second);
    Settle();
    Type("a");
    // The event loop runs between the two letters, so each gets its own insertion report, at
    // consecutive offsets.
    QApplication::processEvents();
    Type("b");
    auto inserts = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].Position, second);
    EXPECT_EQ(inserts[0].Text, "a");
    EXPECT_EQ(inserts[1].Position, second + 1);
    auto carets = Of(QAccessible::TextCaretMoved);
    ASSERT_FALSE(carets.empty());
    EXPECT_EQ(carets.back().Position, second + 2);

    Settle();
    // Backspace removes the b typed last and reports it at its own offset, one after Absatz's
    // start.
    Key(Qt::Key_Backspace);
    auto removes = Of(QAccessible::TextRemoved);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].Position, second + 1);
    EXPECT_EQ(removes[0].Text, "b");

    // Backspace after the emoji removes the whole cluster: four code units at its offset.
    const int emoji = OffsetOfText(QString::fromUtf8("👍"));
    // emoji + 4 is just after the four-unit cluster, so one Backspace must remove all of it.
    TextIface()->setCursorPosition(emoji + 4);
    Settle();
    Key(Qt::Key_Backspace);
    removes = Of(QAccessible::TextRemoved);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].Position, emoji);
    EXPECT_EQ(removes[0].Text, QString::fromUtf8("👍🏽"));

    TextIface()->setCursorPosition(0);
    Settle();
    QGuiApplication::clipboard()->setText("Neu ");
    ASSERT_TRUE(Edit->PasteAsPlainText());
    // Later tests expect the clipboard as they found it.
    QGuiApplication::clipboard()->clear();
    inserts = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].Position, 0);
    EXPECT_EQ(inserts[0].Text, "Neu ");

    Settle();
    // Undoing the paste is reported as removing the same four characters at offset 0.
    ASSERT_TRUE(Edit->Undo());
    removes = Of(QAccessible::TextRemoved);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].Position, 0);
    EXPECT_EQ(removes[0].Text, "Neu ");

    Settle();
    // The selection reports must run from 0 to 2 with the caret at 2, and moving the selection
    // must insert nothing.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    const auto selections = Of(QAccessible::TextSelectionChanged);
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back().SelStart, 0);
    EXPECT_EQ(selections.back().SelEnd, 2);
    EXPECT_EQ(Of(QAccessible::TextCaretMoved).back().Position, 2);
    EXPECT_TRUE(Of(QAccessible::TextInserted).empty());
}

TEST_F(TZTAccessibleTest, FormattingGapsLinksAndImagesAreDescribed) {
    // The line holds bold, a link whose target contains a colon and a semicolon, an image, a gap
    // marked with * and a gap with =Berlin, followed by a level-2 heading.
    Load("**fett** [Seite](https://a.b/x;y) ![Ein Baum](b.png) {{?Name*}} {{?Ort=Berlin}}\n\n## "
         "Kopf\n");
    int s = 0, e = 0;
    // Offset 1 lies in fett, whose bold run covers offsets 0 to 4 of the plain text.
    EXPECT_TRUE(TextIface()->attributes(1, &s, &e).contains("font-weight:bold;"));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 4);
    // The link target appears percent-encoded, its colon and semicolon escaped, so they cannot be
    // read as the separators of the attribute string.
    EXPECT_TRUE(TextIface()
                    ->attributes(OffsetOfText("Seite"), &s, &e)
                    .contains("link:https%3A//a.b/x%3By;"));
    EXPECT_TRUE(TextIface()->attributes(OffsetOfText("Kopf"), &s, &e).contains("heading-level:2;"));
    // The description follows the caret, so each check first moves it to the needle.
    auto describedAt = [&](const QString& ANeedle) {
        TextIface()->setCursorPosition(OffsetOfText(ANeedle));
        return Iface()->text(QAccessible::Description);
    };
    EXPECT_EQ(describedAt("Seite"), "Seite, Link");
    EXPECT_EQ(describedAt("Ein Baum"), "Bild, Ein Baum");
    // An empty gap shows as underscores in the text and is described with its name, its * marking
    // and its empty value.
    EXPECT_EQ(describedAt("________"), "Lücke Name, Pflichtfeld, leer");
    Load("Name: {{?Name*}}");
    // The same description holds when the gap is not at the start of its paragraph.
    EXPECT_EQ(describedAt("________"), "Lücke Name, Pflichtfeld, leer");
    Load("**fett** [Seite](https://a.b/x;y) ![Ein Baum](b.png) {{?Name*}} {{?Ort=Berlin}}\n\n## "
         "Kopf\n");
    Settle();
    // After reloading and settling, moving onto the gap with a value must give exactly one
    // DescriptionChanged.
    EXPECT_EQ(describedAt("Berlin"), "Lücke Ort, Berlin");
    EXPECT_EQ(Of(QAccessible::DescriptionChanged).size(), 1u);
}

TEST_F(TZTAccessibleTest, TheGapEditorExposesTheValueInFormMode) {
    Load("Name: {{?Name*}}, Ort: {{?Ort=Berlin}}\n");
    Edit->SetFormMode(true);
    ASSERT_TRUE(Edit->FocusGap(1));
    // In form mode the interface shows the focused gap's editor: its name, its value, and a
    // writable, single-line state.
    EXPECT_EQ(Iface()->text(QAccessible::Name), "Lücke Ort");
    EXPECT_EQ(AllText(), "Berlin");
    EXPECT_FALSE(Iface()->state().readOnly);
    EXPECT_FALSE(Iface()->state().multiLine);
    int s = 0, e = 0;
    // Focusing the gap selects its whole value, offsets 0 to 6 for Berlin.
    TextIface()->selection(0, &s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 6);
    Settle();
    // Typing replaces the selected value, and the caret report after Köln is at 4.
    TypeText(QString::fromUtf8("Köln"));
    EXPECT_EQ(AllText(), "Köln");
    EXPECT_EQ(Of(QAccessible::TextCaretMoved).back().Position, 4);
    // Inserting at 4 adds a space and a four-unit cluster, so the caret ends at 4 + 1 + 4 = 9.
    EditIface()->insertText(4, " 👍🏽");
    EXPECT_EQ(Edit->GetGapValue("Ort"), "Köln 👍🏽");
    EXPECT_EQ(TextIface()->cursorPosition(), 9);
    const QRect first = TextIface()->characterRect(0);
    EXPECT_GT(first.width(), 0);
    EXPECT_EQ(TextIface()->offsetAtPoint(QPoint(first.left() + 1, first.center().y())), 0);
    Settle();
    // Moving to the previous gap renames the interface once and shows that gap's empty value.
    ASSERT_TRUE(Edit->GapPrevious());
    EXPECT_EQ(Iface()->text(QAccessible::Name), "Lücke Name, Pflichtfeld");
    EXPECT_EQ(AllText(), "");
    EXPECT_EQ(Of(QAccessible::NameChanged).size(), 1u);
}

// What a screen reader holds: the text it read once, kept up to date by the removal
// and insertion reports alone. After each random key and each step of several keys
// between two turns of the event loop it must equal the text the interface shows.
class TZTAccessibleSession : public TZTAccessibleTest,
                             public testing::WithParamInterface<uint32_t> {};

TEST_P(TZTAccessibleSession, TheReportsDescribeEveryChangeOfTheText) {
    TZTRandom rng(GetParam());
    Load("# Titel\n\nEin Satz mit **fett** und 👍🏽.\n\n1. eins\n2. zwei\n\n- a\n- b\n\n> "
         "Zitat\n\n"
         "| A | B |\n|---|---|\n| 1 | 2 |\n\nEnde\n");
    // The mirror starts as the loaded text and changes only through removal and insertion reports;
    // each removal must match the mirror's text at its position.
    QString mirror = AllText();
    Settle();
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        const char* Text;
    };
    const TKey keys[] = {
        {Qt::Key_X, Qt::NoModifier, "x"},
        {Qt::Key_unknown, Qt::NoModifier, "ä"},
        {Qt::Key_unknown, Qt::NoModifier, "👍"},
        {Qt::Key_Space, Qt::NoModifier, " "},
        {Qt::Key_Return, Qt::NoModifier, "\r"},
        {Qt::Key_Backspace, Qt::NoModifier, ""},
        {Qt::Key_Delete, Qt::NoModifier, ""},
        {Qt::Key_Left, Qt::NoModifier, ""},
        {Qt::Key_Right, Qt::ShiftModifier, ""},
        {Qt::Key_Down, Qt::NoModifier, ""},
        {Qt::Key_Up, Qt::ShiftModifier, ""},
        {Qt::Key_Home, Qt::NoModifier, ""},
        {Qt::Key_End, Qt::ControlModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, ""},
        {Qt::Key_Y, Qt::ControlModifier, ""},
        {Qt::Key_1, Qt::ControlModifier, ""},
        {Qt::Key_0, Qt::ControlModifier, ""},
        {Qt::Key_8, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_Tab, Qt::NoModifier, "\t"},
        {Qt::Key_B, Qt::ControlModifier, ""},
    };
    std::string script;
    for (int step = 0; step < 40; ++step) {
        // Up to three keys before the reports go out.
        for (int n = ZTUniform(rng, 1, 3); n > 0; --n) {
            // The seed fixes the keys chosen; script records each key code and modifiers so a
            // failing run can be read back from the message.
            const TKey& k = keys[size_t(ZTUniform(rng, 0, int32_t(std::size(keys)) - 1))];
            script += std::to_string(int(k.Key)) + "/" + std::to_string(int(k.Mods)) + " ";
            KeyWithText(k.Key, k.Mods, QString::fromUtf8(k.Text));
        }
        script += "| ";
        // Only here do the reports of the batch go out, so several changes must arrive in an order
        // the mirror can apply one by one.
        QApplication::processEvents();
        for (const TEventRecord& e : Events) {
            if (e.Type == QAccessible::TextRemoved) {
                ASSERT_EQ(mirror.mid(e.Position, e.Text.size()), e.Text) << script;
                mirror.remove(e.Position, e.Text.size());
            } else if (e.Type == QAccessible::TextInserted) {
                ASSERT_LE(e.Position, mirror.size()) << script;
                mirror.insert(e.Position, e.Text);
            } else if (e.Type == QAccessible::TextCaretMoved) {
                // Every caret report in the batch must equal the caret as it stands after the
                // batch.
                ASSERT_EQ(e.Position, TextIface()->cursorPosition()) << script;
            }
        }
        Events.clear();
        // Each step checks both that the interface text matches the plain-text export and that the
        // mirror matches the interface.
        ASSERT_EQ(AllText().toStdString(), ZTToPlainText(Edit->Document())) << script;
        ASSERT_EQ(mirror, AllText()) << "seed " << GetParam() << ": " << script;
    }
}

// Each seed from ZTTestSeeds(12) runs the session as its own test instance.
INSTANTIATE_TEST_SUITE_P(Seeds, TZTAccessibleSession, testing::ValuesIn(ZTTestSeeds(12)));

// The children of a panel's accessible object.
std::vector<QAccessibleInterface*> Entries(QWidget* APanel) {
    // A panel without an accessible interface gives an empty list; children may still be null,
    // which the callers check.
    std::vector<QAccessibleInterface*> out;
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(APanel);
    for (int i = 0; panel && i < panel->childCount(); ++i) out.push_back(panel->child(i));
    return out;
}

// The first entry whose name matches exactly, or nullptr when none does.
QAccessibleInterface* EntryNamed(QWidget* APanel, const QString& AName) {
    for (QAccessibleInterface* entry : Entries(APanel))
        if (entry && entry->text(QAccessible::Name) == AName) return entry;
    return nullptr;
}

TEST_F(TZTAccessibleTest, EveryPanelEntryIsAnObjectWithItsGermanNameAndRole) {
    struct TCase {
        const char* Panel;
        std::function<QWidget*()> Open;
        QAccessible::Role Role;
        QString Entry;
        QAccessible::Role EntryRole;
        bool HasCurrent;
    };
    // Each opener returns the panel only if it became visible, so a panel that fails to open fails
    // the ASSERT below.
    auto snippets = [this]() -> QWidget* {
        Edit->SetCommandList(true);
        Type(" tab");
        Key(Qt::Key_Space, Qt::ControlModifier);
        return Edit->SnippetListVisible() ? Edit->SnippetPopup() : nullptr;
    };
    auto picker = [this]() -> QWidget* {
        Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        return Edit->EmojiPickerVisible() ? Edit->EmojiPopup() : nullptr;
    };
    auto suggestions = [this]() -> QWidget* {
        Type(" :grinn");
        return Edit->EmojiSuggestVisible() ? Edit->EmojiSuggestPopup() : nullptr;
    };
    auto keyHelp = [this]() -> QWidget* {
        Key(Qt::Key_F1);
        return Edit->KeyHelpVisible() ? Edit->KeyHelpPopup() : nullptr;
    };
    auto miniBar = [this]() -> QWidget* {
        Edit->SetMiniToolbar(true);
        // The mini bar is shown after Home and then Shift+End select the line.
        Key(Qt::Key_Home);
        Key(Qt::Key_End, Qt::ShiftModifier);
        Edit->ShowMiniBar();
        return Edit->MiniBarVisible() ? Edit->MiniBar() : nullptr;
    };
    const QString grinning = QString::fromUtf8("😀 grinsen lachen");
    const TCase cases[] = {
        {"snippets", snippets, QAccessible::List, "tabelle, Befehl: Tabelle einfügen",
         QAccessible::ListItem, true},
        {"picker tab", picker, QAccessible::List, "Tiere und Natur", QAccessible::PageTab, true},
        {"picker cell", picker, QAccessible::List, grinning, QAccessible::ListItem, true},
        {"suggestions", suggestions, QAccessible::List, grinning, QAccessible::ListItem, true},
        {"key help row", keyHelp, QAccessible::List, "Strg+B: fett", QAccessible::ListItem, true},
        {"key help group", keyHelp, QAccessible::List, "Absatz", QAccessible::Heading, true},
        {"format bar", miniBar, QAccessible::ToolBar, "Fett", QAccessible::Button, false},
        {"format bar link", miniBar, QAccessible::ToolBar, "Link", QAccessible::Button, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Panel);
        // Every case reloads and settles, so reports from the previous case are not counted.
        Load("Titel");
        Key(Qt::Key_End);
        Settle();
        QWidget* panel = c.Open();
        ASSERT_NE(panel, nullptr);
        QApplication::processEvents();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(panel);
        EXPECT_EQ(iface->role(), c.Role);
        const QRect panelRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
        QAccessibleInterface* focused = nullptr;
        int shown = 0;
        const std::vector<QAccessibleInterface*> entries = Entries(panel);
        ASSERT_FALSE(entries.empty());
        for (size_t i = 0; i < entries.size(); ++i) {
            QAccessibleInterface* entry = entries[i];
            // Each entry must have a name, know its parent and its index, and be the same object
            // when asked for again.
            ASSERT_TRUE(entry && entry->isValid()) << i;
            EXPECT_FALSE(entry->text(QAccessible::Name).isEmpty()) << i;
            EXPECT_EQ(entry->parent(), iface);
            EXPECT_EQ(iface->indexOfChild(entry), int(i));
            EXPECT_EQ(iface->child(int(i)), entry) << "the same object each time";
            if (entry->state().focused) {
                EXPECT_EQ(focused, nullptr) << "two focused entries";
                focused = entry;
            }
            // Offscreen entries are skipped; a visible one must lie inside the panel and be found
            // by childAt at its centre.
            if (entry->state().offscreen) continue;
            ++shown;
            const QRect r = entry->rect();
            EXPECT_TRUE(panelRect.contains(r)) << i;
            EXPECT_EQ(iface->childAt(r.center().x(), r.center().y()), entry) << i;
        }
        EXPECT_GT(shown, 0);
        QAccessibleInterface* entry = EntryNamed(panel, c.Entry);
        ASSERT_NE(entry, nullptr) << c.Entry.toStdString();
        EXPECT_EQ(entry->role(), c.EntryRole);
        // The list panels have one focused entry; the format bar has none.
        EXPECT_EQ(focused != nullptr, c.HasCurrent);
        // Opening the panel announces its highlighted entry.
        const std::vector<TEventRecord> focus = Of(QAccessible::Focus);
        if (c.HasCurrent) {
            EXPECT_EQ(focused, ZTPanelCurrentAccessible(panel));
            ASSERT_FALSE(focus.empty());
            EXPECT_EQ(focus.back().Iface, focused);
        }
        // Any panel still visible after Escape is closed directly, and the editor must then get
        // the focus report back.
        Key(Qt::Key_Escape);
        if (panel->isVisible()) static_cast<TZTPopupBase*>(panel)->Close();
        EXPECT_EQ(Of(QAccessible::Focus).back().Iface, Iface()) << "the editor has it back";
    }
}

TEST_F(TZTAccessibleTest, TheHighlightTakesTheFocusAndEntriesCanBePressed) {
    Edit->SetCommandList(true);
    Load("Titel");
    Key(Qt::Key_End);
    Type(" h");
    Settle();
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Edit->SnippetPopup());
    EXPECT_EQ(list->text(QAccessible::Name), "Textbausteine");
    // The expected value is the highlighted item's Kuerzel and title, then its position out of the
    // item count.
    const TZTSnippetItem* first = Edit->SnippetPopup()->SelectedItem();
    const QString count = QString::number(Edit->SnippetPopup()->Items().size());
    const QString firstEntry =
        QString::fromStdString(first->Kuerzel() + ", " + first->DisplayTitle()) + ", 1 von " +
        count;
    EXPECT_EQ(list->text(QAccessible::Value), firstEntry);
    // The focus stays in the editor, which also describes the highlighted entry.
    EXPECT_EQ(Iface()->text(QAccessible::Description), "Textbausteine: " + firstEntry);
    EXPECT_EQ(Of(QAccessible::DescriptionChanged).size(), 1u);
    Settle();
    // Down moves the highlight: the description changes once, the focus report names the second
    // child, and only that child is marked focused.
    Key(Qt::Key_Down);
    EXPECT_EQ(Of(QAccessible::DescriptionChanged).size(), 1u);
    EXPECT_TRUE(Iface()->text(QAccessible::Description).endsWith(", 2 von " + count));
    ASSERT_EQ(Of(QAccessible::Focus).size(), 1u);
    EXPECT_EQ(Of(QAccessible::Focus)[0].Iface, list->child(1));
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().focused);
    // Pressing an entry picks it, as the keys do.
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    const std::string byKeys = Md();
    ASSERT_NE(byKeys, "Titel h");
    Load("Titel");
    Key(Qt::Key_End);
    Type(" h");
    Key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(Edit->SnippetListVisible());
    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Edit->SnippetListVisible());
    EXPECT_EQ(Md(), byKeys);
    Settle();

    Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    TZTEmojiPopup* picker = Edit->EmojiPopup();
    ASSERT_TRUE(Edit->EmojiPickerVisible());
    Settle();
    // Pressing a category tab switches the picker to that category and marks the tab selected.
    EntryNamed(picker, "Tiere und Natur")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(ZTEmojiCategoryName(picker->Category()), "Tiere und Natur");
    EXPECT_TRUE(EntryNamed(picker, "Tiere und Natur")->state().selected);
    // The first animal takes the place of the first smiley and is announced.
    ASSERT_FALSE(Of(QAccessible::Focus).empty());
    EXPECT_EQ(Of(QAccessible::Focus).back().Iface, ZTPanelCurrentAccessible(picker));
    EXPECT_TRUE(ZTPanelCurrentAccessible(picker)
                    ->text(QAccessible::Name)
                    .startsWith(QString::fromStdString(picker->SelectedEmoji() + " ")));
    // The mouse moves the highlight in the panel itself; that is announced too.
    Settle();
    // Cell 3 is the fourth; a mouse move over its centre must move the highlight there and report
    // focus on its entry.
    const QRect cell = picker->CellRect(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), picker->mapToGlobal(cell.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &move);
    ASSERT_EQ(picker->Selected(), 3);
    ASSERT_FALSE(Of(QAccessible::Focus).empty());
    QAccessibleInterface* fourth = Of(QAccessible::Focus).back().Iface;
    EXPECT_EQ(fourth, ZTPanelCurrentAccessible(picker));
    const QString name = fourth->text(QAccessible::Name);
    EXPECT_TRUE(name.startsWith(QString::fromStdString(picker->SelectedEmoji() + " ")));
    fourth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Edit->EmojiPickerVisible());
    // The entry's name starts with the emoji and a space, so its first word is what pressing the
    // entry must have inserted.
    EXPECT_NE(AllText().indexOf(name.section(' ', 0, 0)), -1);

    // The format bar's buttons press as the mouse does; a disabled one refuses.
    Edit->SetMiniToolbar(true);
    Load("Titel");
    // After Load the caret is at the start, so Shift+End selects all of Titel for bold to wrap.
    Key(Qt::Key_End, Qt::ShiftModifier);
    Edit->ShowMiniBar();
    ASSERT_TRUE(Edit->MiniBarVisible());
    QAccessibleInterface* bold = EntryNamed(Edit->MiniBar(), "Fett");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->text(QAccessible::Description), "Fett (Strg+B)");
    EXPECT_FALSE(bold->state().pressed);
    bold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Md(), "**Titel**");
    // After bold is applied the button reports pressed, and the bar's own description mentions
    // Fett.
    EXPECT_TRUE(bold->state().pressed);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Edit->MiniBar())
                    ->text(QAccessible::Description)
                    .contains("Fett"));
    QAccessibleInterface* paste = EntryNamed(Edit->MiniBar(), QString::fromUtf8("Einfügen"));
    ASSERT_NE(paste, nullptr);
    // With the clipboard empty, Einfügen is disabled and offers no action at all.
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(paste->state().disabled);
    EXPECT_TRUE(paste->actionInterface()->actionNames().isEmpty());
}

} // namespace
