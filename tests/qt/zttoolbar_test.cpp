// The toolbar on the offscreen platform: its buttons against the table, the states
// following the editor, the arrangement on one or more rows, presets and layout texts.
#include <QComboBox>
#include <QDir>
#include <QToolButton>

#include "control/ztcommands.h"
#include "toolbar/qt/zttoolbar.h"
#include "toolbar/qt/zttoolbar_commands.h"
#include "toolbar/zttoolbarlayout.h"
#include "ztedit_fixture.h"
#include "ztfakedialogs.h"

namespace {

// Each test gets a fresh toolbar, shown at 2400 by 40 and bound to the fixture's editor. The
// helpers read the live widget states back as button sets, so a test can compare whole sets and
// print them with Names when they differ.
class TZTToolbarTest : public TZTEditTest {
protected:
    void SetUp() override {
        TZTEditTest::SetUp();
        Bar = std::make_unique<TZTToolbar>();
        // At this width the standard set fits on one row, as StandardLayoutOnOneRow expects.
        // WrapsAtSeveralWidths narrows the bar from here.
        Bar->resize(2400, 40);
        Bar->show();
        Bar->SetEditor(Edit.get());
    }
    // Only the toolbar is released here. The editor belongs to the base fixture, and Edit.reset()
    // in WithoutEditorEverythingIsOff relies on the bar surviving its editor.
    void TearDown() override { Bar.reset(); }

    // The cast has no check. It holds for every button except tbBlockFormat, whose control is the
    // block-format combo box, so every caller skips that button first.
    QToolButton* Button(TZTToolbarButton AButton) {
        return static_cast<QToolButton*>(Bar->ButtonControl(AButton));
    }
    // The buttons that are enabled now, of all 55 (the list counts as tbBlockFormat).
    TZTToolbarButtons Enabled() {
        // isEnabled belongs to QWidget, so the combo counts here like any tool button. The loop
        // covers all ZT_TOOLBAR_BUTTON_COUNT indexes.
        TZTToolbarButtons R;
        for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I)
            if (Bar->ButtonControl(TZTToolbarButton(I))->isEnabled())
                R.Include(TZTToolbarButton(I));
        return R;
    }
    // Only tool buttons have a checked state, so tbBlockFormat is skipped before the cast. A
    // button that is not checkable never reports checked and so never enters the set.
    TZTToolbarButtons Pressed() {
        TZTToolbarButtons R;
        for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I)
            if (I != tbBlockFormat && Button(TZTToolbarButton(I))->isChecked())
                R.Include(TZTToolbarButton(I));
        return R;
    }
    // isHidden reports only the control's own hide flag, whatever its ancestors do. The set
    // therefore shows which buttons the toolbar itself chose to show.
    TZTToolbarButtons Shown() {
        TZTToolbarButtons R;
        for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I)
            if (!Bar->ButtonControl(TZTToolbarButton(I))->isHidden())
                R.Include(TZTToolbarButton(I));
        return R;
    }

    std::unique_ptr<TZTToolbar> Bar;
};

// Each key is followed by one space, in the set's iteration order. An empty set gives an empty
// string. The result is used only in failure messages.
std::string Names(TZTToolbarButtons ASet) {
    std::string R;
    for (TZTToolbarButton B : ASet) R += ZTToolbarButtonKey(B) + " ";
    return R;
}

// Every control must match the button table: accessible name equals caption, tab focus, checkable
// exactly for the toggle set, an icon, and the table hint as tooltip.
TEST_F(TZTToolbarTest, ButtonsCarryTheTable) {
    const TZTToolbarButtons Toggles = ZTToolbarToggleButtons();
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        const auto B = TZTToolbarButton(I);
        QWidget* Control = Bar->ButtonControl(B);
        ASSERT_NE(Control, nullptr);
        EXPECT_EQ(Control->accessibleName().toStdString(), ZTToolbarButtonCaption(B));
        if (B == tbBlockFormat) continue;
        auto* Tool = Button(B);
        EXPECT_EQ(Tool->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reachable by keyboard";
        EXPECT_EQ(Tool->isCheckable(), Toggles.Has(B)) << ZTToolbarButtonKey(B);
        EXPECT_FALSE(Tool->icon().isNull()) << ZTToolbarButtonKey(B) << " has its icon";
        // The zoom tooltips add the current zoom percentage, so they are checked separately below.
        if (B != tbZoomIn && B != tbZoomOut) {
            EXPECT_EQ(Tool->toolTip().toStdString(), ZTToolbarButtonHint(B));
        }
    }
    EXPECT_EQ(Button(tbZoomIn)->toolTip(),
              QStringLiteral("Schrift größer (Strg+Plus), jetzt 100 %"));
    // One ZoomIn takes 100 % to 110 %, and the zoom-out hint shows the new value as well. Both
    // zoom hints follow the editor's zoom, not just the one pressed.
    Edit->ZoomIn();
    EXPECT_EQ(Button(tbZoomOut)->toolTip(),
              QStringLiteral("Schrift kleiner (Strg+Minus), jetzt 110 %"));
    QComboBox* Combo = Bar->BlockCombo();
    // The combo index equals the bf value. Other tests rely on this when they compare currentIndex
    // with int(bfParagraph) or select int(bfQuote).
    ASSERT_EQ(Combo->count(), 8);
    EXPECT_EQ(Combo->itemText(1), QStringLiteral("Überschrift 1"));
    EXPECT_EQ(Combo->itemText(7), QStringLiteral("Nummerierung"));
    EXPECT_EQ(Combo->toolTip(), QStringLiteral("Absatzformat"));
}

TEST_F(TZTToolbarTest, StandardLayoutOnOneRow) {
    // An empty ButtonOrder stands for the standard layout. LayoutTextRoundTripAndReset calls it
    // the canonical form.
    EXPECT_TRUE(Bar->ButtonOrder().empty());
    EXPECT_EQ(Bar->Preset(), tpStandard);
    EXPECT_EQ(Shown(), ZT_STANDARD_TOOLBAR_BUTTONS);
    EXPECT_EQ(Bar->IconPixels(), 24);
    // At the default icon size the bar uses 24-pixel icons in 32-pixel square buttons.
    EXPECT_EQ(Button(tbBold)->size(), QSize(32, 32));
    // The row height is 36, unless the combo's height hint plus 4 is larger. The bar is one pixel
    // taller than its rows, here 1 * RowHeight + 1.
    EXPECT_EQ(Bar->RowHeight(), std::max(36, Bar->BlockCombo()->sizeHint().height() + 4));
    EXPECT_EQ(Bar->Rows(), 1);
    EXPECT_EQ(Bar->height(), Bar->RowHeight() + 1);
    // Seven groups of the standard set: six separators between them.
    EXPECT_EQ(Bar->Separators().size(), 6u);
}

TEST_F(TZTToolbarTest, PresetsAndStandardOnlyMode) {
    Bar->SetPreset(tpAll);
    // The all-preset writes an explicit order of 62 entries. None of them starts with '~', the
    // prefix that hides an entry in the layout text.
    EXPECT_EQ(Bar->ButtonOrder().size(), 62u);
    for (const std::string& E : Bar->ButtonOrder()) EXPECT_NE(E[0], '~');
    EXPECT_EQ(Bar->Preset(), tpAll);
    EXPECT_EQ(Shown(), ZT_ALL_TOOLBAR_BUTTONS);

    const TZTOrderList Order = Bar->ButtonOrder();
    // Standard-markdown-only mode hides the extension buttons on screen only. ButtonOrder and
    // VisibleButtons keep the configured set, so switching the mode off shows exactly that set
    // again.
    Edit->SetStandardMarkdownOnly(true);
    EXPECT_EQ(Shown(), ZT_ALL_TOOLBAR_BUTTONS - ZT_EXTENSION_TOOLBAR_BUTTONS);
    EXPECT_EQ(Bar->ButtonOrder(), Order);
    EXPECT_EQ(Bar->VisibleButtons(), ZT_ALL_TOOLBAR_BUTTONS) << "the configured set stays";
    Edit->SetStandardMarkdownOnly(false);
    EXPECT_EQ(Shown(), ZT_ALL_TOOLBAR_BUTTONS);

    Bar->SetPreset(tpForm);
    EXPECT_EQ(Shown(), ZTToolbarPresetButtons(tpForm));
    // tpCustom cannot be set directly; the preset stays tpForm. OkAppliesCancelLeavesTheToolbar
    // shows tpCustom arising from an accepted customization.
    Bar->SetPreset(tpCustom);
    EXPECT_EQ(Bar->Preset(), tpForm) << "writing tpCustom changes nothing";
}

// At every width: every control inside the strip (unless alone on its row), rows
// filled from the left, no separator first or last on a row, height = rows.
TEST_F(TZTToolbarTest, WrapsAtSeveralWidths) {
    Bar->SetPreset(tpAll);
    int LastRows = 0;
    // The widths shrink step by step, and the row count must never fall as the bar narrows. At 30
    // pixels most rows hold a single control.
    for (int W : {2400, 1500, 1100, 800, 500, 300, 120, 30}) {
        Bar->resize(W, Bar->height());
        const int Rows = Bar->Rows();
        EXPECT_GE(Rows, LastRows) << W;
        LastRows = Rows;
        EXPECT_EQ(Bar->height(), Rows * Bar->RowHeight() + 1) << W;
        std::vector<std::vector<QRect>> ByRow(Rows);
        for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
            const QRect G = Bar->ButtonControl(TZTToolbarButton(I))->geometry();
            // A control's row is its centre's y divided by RowHeight. For example, with RowHeight
            // 36 a centre at y 54 lies on row 1.
            const int Row = G.center().y() / Bar->RowHeight();
            ASSERT_LT(Row, Rows) << W;
            ByRow[Row].push_back(G);
        }
        for (int R = 0; R < Rows; ++R) {
            ASSERT_FALSE(ByRow[R].empty()) << W << " row " << R;
            int MinX = W, MaxRight = 0;
            for (const QRect& G : ByRow[R])
                MinX = std::min(MinX, G.x()), MaxRight = std::max(MaxRight, G.right() + 1);
            EXPECT_EQ(MinX, TZTToolbar::EDGEX);
            // A single control on a row may be wider than the strip at the narrowest widths, so
            // the right edge is only checked with two or more controls.
            if (ByRow[R].size() > 1) {
                EXPECT_LE(MaxRight, W - TZTToolbar::EDGEX) << W << " row " << R;
            }
            // Separators returns points whose x is the horizontal position and whose y is the row
            // index, not a pixel coordinate.
            for (const QPoint& S : Bar->Separators()) {
                if (S.y() != R) continue;
                EXPECT_GT(S.x(), MinX) << "a separator never starts a row";
                EXPECT_LT(S.x(), MaxRight) << "a separator never ends a row";
            }
        }
    }
    EXPECT_GT(LastRows, 5);
    // A whole group moves to the next row rather than being split.
    Bar->SetPreset(tpStandard);
    Bar->resize(700, Bar->height());
    // At 700 pixels the standard set takes two rows. Undo and redo share one group, so they must
    // land on the same row.
    EXPECT_EQ(Bar->Rows(), 2);
    EXPECT_EQ(Button(tbUndo)->y(), Button(tbRedo)->y());

    // With wrapping off the bar keeps one row and takes the height the resize gives it, 60 here
    // rather than RowHeight + 1.
    Bar->SetAutoWrap(false);
    Bar->resize(300, 60);
    EXPECT_EQ(Bar->Rows(), 1);
    EXPECT_EQ(Bar->height(), 60) << "without wrapping the host decides the height";
}

TEST_F(TZTToolbarTest, IconSizes) {
    // tisAuto resolves to 24 pixels. The button width is always the icon size plus BTNPAD on each
    // side, and the icon must render at that size.
    for (auto [Size, Px] : {std::pair{tis16, 16}, {tis32, 32}, {tis48, 48}, {tisAuto, 24}}) {
        Bar->SetIconSize(Size);
        EXPECT_EQ(Bar->IconPixels(), Px);
        EXPECT_EQ(Button(tbSave)->width(), Px + 2 * TZTToolbar::BTNPAD);
        EXPECT_EQ(Button(tbSave)->iconSize(), QSize(Px, Px));
        EXPECT_FALSE(Button(tbSave)->icon().pixmap(Px, Px).isNull());
    }
}

TEST_F(TZTToolbarTest, StatesInNormalMode) {
    // The document holds a bold paragraph, a centred heading and a table. Each direct caret move
    // is followed by ReportChange before the states are read.
    Load("**fett** und mehr\n\n# Titel {.center}\n\n| a | b |\n|---|---|\n| 1 | 2 |");
    Edit->Core().SetCaret(ZTPos(0, 0, 2), false);
    Edit->ReportChange();
    TZTToolbarButtons P = Pressed();
    EXPECT_EQ(P, (TZTToolbarButtons{tbBold, tbParagraph, tbAlignLeft})) << Names(P);
    // Right after Load there is nothing to undo. With no selection cut is off, and outside the
    // table the row buttons are off. The document has no gaps, so gap navigation is off too.
    EXPECT_FALSE(Button(tbUndo)->isEnabled());
    EXPECT_FALSE(Button(tbCut)->isEnabled()) << "nothing selected";
    EXPECT_FALSE(Button(tbRowInsert)->isEnabled());
    EXPECT_FALSE(Button(tbGapNext)->isEnabled());
    EXPECT_EQ(Bar->BlockCombo()->currentIndex(), int(bfParagraph));

    Edit->Core().SetCaret(ZTPos(1, 0, 2), false);
    Edit->ReportChange();
    P = Pressed();
    EXPECT_EQ(P, (TZTToolbarButtons{tbHeading1, tbAlignCenter})) << Names(P);
    EXPECT_EQ(Bar->BlockCombo()->currentIndex(), int(bfHeading1));

    // With the caret inside the table, the row and column commands become available.
    Edit->Core().SetCaret(ZTPos(2, 3, 0), false);
    Edit->ReportChange();
    EXPECT_TRUE(Button(tbRowInsert)->isEnabled());
    EXPECT_TRUE(Button(tbColDelete)->isEnabled());

    Edit->SelectAll();
    Edit->ReportChange();
    EXPECT_TRUE(Button(tbCut)->isEnabled());
    EXPECT_TRUE(Button(tbCopy)->isEnabled());
    // Delete over the whole selection makes undo available and leaves redo off. Redo turns on only
    // after Undo.
    Key(Qt::Key_Delete);
    EXPECT_TRUE(Button(tbUndo)->isEnabled());
    EXPECT_FALSE(Button(tbRedo)->isEnabled());
    Edit->Undo();
    EXPECT_TRUE(Button(tbRedo)->isEnabled());
}

TEST_F(TZTToolbarTest, StatesInReadOnlyAndFormMode) {
    Load("Name {{?Name*}} und Ort {{?Ort}}");
    Edit->SetReadOnly(true);
    // Read-only mode leaves only saving, export, zoom and the three mode toggles enabled. Once
    // text is selected, copy joins them.
    const TZTToolbarButtons View{tbSave,    tbExportMarkdown, tbExportHtml, tbExportText, tbZoomIn,
                                 tbZoomOut, tbDarkMode,       tbReadOnly,   tbFormMode};
    EXPECT_EQ(Enabled(), View) << Names(Enabled());
    EXPECT_EQ(Pressed(), TZTToolbarButtons{tbReadOnly});
    Edit->SelectAll();
    Edit->ReportChange();
    EXPECT_EQ(Enabled(), View + TZTToolbarButtons{tbCopy}) << "copying reads only";

    Edit->SetReadOnly(false);
    Edit->SetFormMode(true);
    // Form mode adds new, open, copy and the gap commands to the read-only set, and it disables
    // the block combo.
    const TZTToolbarButtons Form =
        View + TZTToolbarButtons{tbNew,          tbOpen,    tbCopy,    tbGapClear,
                                 tbGapsClearAll, tbGapPrev, tbGapNext, tbGapCheck};
    EXPECT_EQ(Enabled(), Form) << Names(Enabled());
    EXPECT_EQ(Pressed(), TZTToolbarButtons{tbFormMode});
    EXPECT_FALSE(Bar->BlockCombo()->isEnabled());
    // Inside an edited gap the clipboard buttons work on its value.
    ASSERT_TRUE(Edit->FocusGap(1));
    const TZTToolbarButtons Paste{tbPaste, tbPasteText}, Copy{tbCopy};
    EXPECT_EQ(Enabled(), Form - Copy + Paste) << Names(Enabled()) << "nothing selected yet";
    QTest::keyClicks(Edit.get(), QStringLiteral("Bonn"));
    QTest::keyClick(Edit.get(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Enabled(), Form + Paste + TZTToolbarButtons{tbCut}) << Names(Enabled());

    // At 400 % zoom in is off and at 50 % zoom out is off, so these two values bound the zoom.
    Edit->SetZoomPercent(400);
    EXPECT_FALSE(Button(tbZoomIn)->isEnabled());
    Edit->SetZoomPercent(50);
    EXPECT_FALSE(Button(tbZoomOut)->isEnabled());
}

TEST_F(TZTToolbarTest, WithoutEditorEverythingIsOff) {
    Bar->SetPreset(tpAll);
    Edit->SetReadOnly(true);
    // With no editor every control is disabled and unpressed, even after the editor was read-only.
    Bar->SetEditor(nullptr);
    EXPECT_TRUE(Enabled().Empty()) << Names(Enabled());
    EXPECT_TRUE(Pressed().Empty());
    Bar->Click(tbBold); // nothing happens, nothing breaks
    // A destroyed editor is forgotten.
    Bar->SetEditor(Edit.get());
    EXPECT_FALSE(Enabled().Empty());
    // Destroying the editor clears the toolbar's link to it, so nothing is left pointing at the
    // freed editor.
    Edit.reset();
    EXPECT_EQ(Bar->Editor(), nullptr);
    EXPECT_TRUE(Enabled().Empty());
}

TEST_F(TZTToolbarTest, ClicksRunTheirCommands) {
    Load("Wort");
    Edit->SelectAll();
    Button(tbBold)->click();
    EXPECT_EQ(Md(), "**Wort**");
    EXPECT_TRUE(Button(tbBold)->isChecked());
    Button(tbHeading2)->click();
    EXPECT_EQ(Md(), "## **Wort**");
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only on a user's
    // choice. The test emits it to reach the toolbar's handler.
    Bar->BlockCombo()->setCurrentIndex(int(bfQuote));
    emit Bar->BlockCombo()->activated(int(bfQuote));
    EXPECT_EQ(Md(), "> **Wort**");
    // Undo reverts only the last step, the quote set through the combo, and leaves the heading.
    Button(tbUndo)->click();
    EXPECT_EQ(Md(), "## **Wort**");

    Button(tbDarkMode)->click();
    EXPECT_EQ(Edit->ColorScheme(), mcsDark);
    EXPECT_TRUE(Button(tbDarkMode)->isChecked());
    // The dark scheme turns the toolbar's button text light (lightness above 180), and the light
    // scheme turns it dark (below 100).
    EXPECT_GT(Bar->palette().color(QPalette::ButtonText).lightness(), 180) << "light icons";
    Button(tbDarkMode)->click();
    EXPECT_EQ(Edit->ColorScheme(), mcsLight);
    EXPECT_LT(Bar->palette().color(QPalette::ButtonText).lightness(), 100);

    Button(tbReadOnly)->click();
    EXPECT_TRUE(Edit->ReadOnly());
    // The second click makes the editor writable again, so the clicks below can edit.
    Button(tbReadOnly)->click();

    std::vector<TZTToolbarButton> Seen;
    // The handler sees every click before its command. Setting AHandled skips the command, so
    // italic changes nothing while the date field is still inserted.
    Bar->OnButtonClick = [&](TZTToolbar&, TZTToolbarButton AButton, bool& AHandled) {
        Seen.push_back(AButton);
        AHandled = AButton == tbItalic;
    };
    Edit->SelectAll();
    Button(tbItalic)->click();
    EXPECT_EQ(Md(), "## **Wort**") << "a handled click runs nothing";
    Button(tbFieldDate)->click();
    EXPECT_NE(Md().find("{{datum}}"), std::string::npos);
    EXPECT_EQ(Seen, (std::vector<TZTToolbarButton>{tbItalic, tbFieldDate}));
}

TEST_F(TZTToolbarTest, LayoutTextRoundTripAndReset) {
    int Changes = 0;
    // OnLayoutChanged fires once for each SetLayoutText, even when the text equals the current
    // layout.
    Bar->OnLayoutChanged = [&](TZTToolbar&) { ++Changes; };
    const std::string Standard = Bar->GetLayoutText();
    EXPECT_EQ(Standard, Bar->DefaultLayoutText());
    Bar->SetLayoutText(Standard);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(Bar->ButtonOrder().empty()) << "the canonical form of the standard layout";

    // Options come first, then comma-separated keys. '-' is a separator and '~' hides a key. Only
    // bold and link end up shown, while the stored order lists every button plus further entries,
    // 64 in all.
    Bar->SetLayoutText("size:32,wrap:0,bold,-,~italic,link");
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(Bar->IconSize(), tis32);
    EXPECT_FALSE(Bar->AutoWrap());
    EXPECT_EQ(Shown(), (TZTToolbarButtons{tbBold, tbLink}));
    EXPECT_EQ(Bar->ButtonOrder().size(), 55u + 9u);
    const std::string Custom = Bar->GetLayoutText();
    // Reading the text back and writing it again must give the same text, so the round trip is
    // stable.
    Bar->SetLayoutText(Custom);
    EXPECT_EQ(Bar->GetLayoutText(), Custom);
    EXPECT_EQ(Shown(), (TZTToolbarButtons{tbBold, tbLink}));

    // Blank text restores the standard layout with automatic icon size and wrapping on.
    Bar->SetLayoutText("   ");
    EXPECT_EQ(Bar->GetLayoutText(), Standard);
    EXPECT_EQ(Bar->IconSize(), tisAuto);
    EXPECT_TRUE(Bar->AutoWrap());

    // A stored default is what a reset returns to.
    Bar->SetLayoutText(Custom);
    // StoreDefaultLayout makes the current layout the target of ResetLayout, in place of the
    // standard layout.
    Bar->StoreDefaultLayout();
    Bar->SetPreset(tpAll);
    Bar->ResetLayout();
    EXPECT_EQ(Bar->GetLayoutText(), Custom);
}

TEST_F(TZTToolbarTest, LayoutFiles) {
    TZTFakeDialogScope Dialogs;
    const QString Dir = QDir::tempPath() + QStringLiteral("/zttoolbar_layout_test");
    QDir().mkpath(Dir);
    const std::string File = (Dir + QStringLiteral("/anordnung.txt")).toStdString();
    Bar->SetPreset(tpForm);
    ASSERT_TRUE(Bar->SaveLayoutToFile(File));
    const std::string Saved = Bar->GetLayoutText();
    Bar->SetPreset(tpAll);
    ASSERT_TRUE(Bar->LoadLayoutFromFile(File));
    EXPECT_EQ(Bar->GetLayoutText(), Saved);
    // A file that is missing makes loading fail and leaves the current layout untouched.
    EXPECT_FALSE(Bar->LoadLayoutFromFile(File + ".fehlt"));
    EXPECT_EQ(Bar->GetLayoutText(), Saved);
    QDir(Dir).removeRecursively();
}

} // namespace

// The toolbar speaks its own hints (they name typing shortcuts the menus leave out);
// where a button runs a command whose hint says the same, the two must not drift apart.
TEST_F(TZTToolbarTest, HintsAgreeWithTheCommandTableWhereTheySayTheSame) {
    // These buttons keep a hint of their own that must differ from their command's hint. Every
    // other button with a command must match it exactly, and buttons without a command are
    // skipped.
    const TZTToolbarButtons OwnWording{tbUnderline, tbLink,      tbAlignCenter, tbAlignRight,
                                       tbImage,     tbTable,     tbRowInsert,   tbRowDelete,
                                       tbEmoji,     tbSnippets,  tbParagraph,   tbFieldDate,
                                       tbFieldTime, tbFieldUser, tbFieldCustom, tbGap};
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        const auto B = TZTToolbarButton(I);
        const TZTCommand* C = ZTToolbarCommand(B);
        if (!C) continue;
        if (OwnWording.Has(B))
            EXPECT_NE(ZTToolbarButtonHint(B), ZTCommandHint(*C)) << ZTToolbarButtonKey(B);
        else
            EXPECT_EQ(ZTToolbarButtonHint(B), ZTCommandHint(*C)) << ZTToolbarButtonKey(B);
    }
}
