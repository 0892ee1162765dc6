/*
 * A Qt frame that works as one editor's command strip. It makes a tool button for each command and
 * a paragraph-format list, tints the icons to the palette, and places the controls in one or more
 * rows from an order list. It also follows the bound editor's state and colour scheme. The order
 * list (FOrder) goes through CurrentLayout to ArrangeButtons, which sets control geometry and
 * records separator positions for paintEvent. Presets, visibility sets and layout text are all
 * turned into an order list, then arranged, and then OnLayoutChanged is raised. CreateControls
 * must run first, because UpdateGlyphs and ArrangeButtons read FSpeed and FCombo.
 */
#include "toolbar/qt/zttoolbar.h"

#include <algorithm>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "control/ztedit.h"
#include "control/ztschemepalette.h"
#include "export/zttextfile.h"
#include "model/zttext.h"
#include "toolbar/qt/zttoolbarcustom.h"
#include "toolbar/zttoolbarlayout.h"

// Pairs of description and patterns separated by '|'; the file commands pass it through QtFilter
// before showing a dialog.
const char* const ZT_TOOLBAR_DEFAULT_FILE_FILTER =
    "Markdown (*.md;*.markdown)|*.md;*.markdown|Textdateien (*.txt)|*.txt|Alle Dateien|*.*";

namespace {

// The list's entries in order: the index that activated hands to ComboChange is a position in this
// array, and ArrangeButtons sizes the list to the widest caption.
const char* const CBlockCaptions[] = {"Absatz", "Überschrift 1", "Überschrift 2", "Überschrift 3",
                                      "Zitat",  "Codeblock",     "Aufzählung",    "Nummerierung"};

// QString::fromStdString reads the bytes as UTF-8, so the German captions and hints must be UTF-8
// encoded.
QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

// The icon drawn in the palette's button-text colour: the pictures are black shapes
// on transparent ground, so only their alpha is used. Disabled buttons get the
// disabled text colour.
QIcon TintedIcon(const QImage& APicture, const QPalette& APalette, qreal ARatio) {
    QIcon Icon;
    for (QIcon::Mode Mode : {QIcon::Normal, QIcon::Disabled}) {
        const QPalette::ColorGroup Group =
            Mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
        const QColor Color = APalette.color(Group, QPalette::ButtonText);
        // Premultiplied ARGB lets the painter composite directly on the picture's alpha channel.
        QImage Tinted = APicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter P(&Tinted);
        // SourceIn keeps each pixel's alpha from the picture and takes the colour from the fill,
        // so the shape comes out in Color and the transparent ground stays transparent.
        P.setCompositionMode(QPainter::CompositionMode_SourceIn);
        P.fillRect(Tinted.rect(), Color);
        P.end();
        QPixmap Pixmap = QPixmap::fromImage(Tinted);
        // The ratio makes a picture of Size device pixels show at the button's logical icon size;
        // for example 48 / 24 = 2.
        Pixmap.setDevicePixelRatio(ARatio);
        Icon.addPixmap(Pixmap, Mode);
    }
    return Icon;
}

// The smallest picture size that covers APixels device pixels, else the largest.
int PictureSize(int APixels) {
    // Example: 30 device pixels gives 32, and 60 gives 48, which is then drawn scaled down.
    for (int S : {16, 24, 32, 48})
        if (S >= APixels) return S;
    return 48;
}

} // namespace

TZTToolbar::TZTToolbar(QWidget* AParent) : QFrame(AParent) {
    FFileFilter = ZT_TOOLBAR_DEFAULT_FILE_FILTER;
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    // Matches sizeHint; a host layout may change it later.
    resize(640, 40);
    // ArrangeButtons returns early while FCombo is null, so any resize before this line is
    // harmless.
    CreateControls();
    UpdateGlyphs();
    ArrangeButtons();
    UpdateState();
}

TZTToolbar::~TZTToolbar() {
    // FEditor is a QPointer, so it is already null if the editor died first; otherwise the
    // listener must go so the editor no longer calls into this object.
    if (FEditor) FEditor->RemoveStateListener(this);
}

void TZTToolbar::CreateControls() {
    FMenu = new QMenu(this);
    FMenu->addAction(QStringLiteral("Symbolleiste anpassen…"), this, [this] { ExecCustomize(); });
    const TZTToolbarButtons Toggles = ZTToolbarToggleButtons();
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        const auto B = TZTToolbarButton(I);
        // The paragraph format has no tool button: its FSpeed slot stays null from the {}
        // initialiser, and ButtonControl returns the list instead.
        if (B == tbBlockFormat) continue;
        auto* Button = new QToolButton(this);
        Button->setAutoRaise(true);
        Button->setToolTip(Q(ZTToolbarButtonHint(B)));
        Button->setAccessibleName(Q(ZTToolbarButtonCaption(B)));
        // Only toggle buttons stay pressed; UpdateState can then show their checked state.
        Button->setCheckable(Toggles.Has(B));
        // B is captured by value, so each button reports its own command.
        connect(Button, &QToolButton::clicked, this, [this, B] { SpeedClick(B); });
        FSpeed[B] = Button;
    }
    FCombo = new QComboBox(this);
    FCombo->setToolTip(QStringLiteral("Absatzformat"));
    FCombo->setAccessibleName(Q(ZTToolbarButtonCaption(tbBlockFormat)));
    for (const char* Caption : CBlockCaptions) FCombo->addItem(QString::fromUtf8(Caption));
    FCombo->setCurrentIndex(0);
    // activated fires only on a user's choice, so UpdateState can set the current index without
    // running the format command.
    connect(FCombo, &QComboBox::activated, this, [this](int AIndex) { ComboChange(AIndex); });
}

QWidget* TZTToolbar::ButtonControl(TZTToolbarButton AButton) const {
    if (AButton == tbBlockFormat) return FCombo;
    // Non-null for every button except tbBlockFormat once CreateControls has run; ArrangeButtons
    // relies on that when it sets visibility.
    return FSpeed[AButton];
}

// ---- Binding ----

TZTEdit* TZTToolbar::Editor() const {
    return FEditor;
}

void TZTToolbar::SetEditor(TZTEdit* AValue) {
    if (FEditor == AValue) return;
    if (FEditor) {
        FEditor->RemoveStateListener(this);
        // Removes only this toolbar's destroyed handler, leaving the old editor's other
        // connections alone.
        disconnect(FEditor, &QObject::destroyed, this, nullptr);
    }
    FEditor = AValue;
    if (FEditor) {
        connect(FEditor, &QObject::destroyed, this, [this] { EditorDestroyed(); });
        FEditor->AddStateListener(this, [this](TZTEdit&) { EditorState(); });
    }
    // The new editor's current text becomes the baseline, so binding alone never counts as a
    // change.
    ClearModified();
    // Arranges for the new editor's mode, takes its colour scheme and refreshes the button states
    // in one pass.
    EditorState();
}

void TZTToolbar::EditorDestroyed() {
    FEditor = nullptr;
    UpdateState();
}

void TZTToolbar::EditorState() {
    const bool Std = FEditor && FEditor->StandardMarkdownOnly();
    // Runs on every editor notification, but re-arranges only when the standard-only mode differs
    // from the one last arranged, so ordinary notifications cost a scheme check and UpdateState.
    if (Std != FArrangedStd) ArrangeButtons();
    ApplyScheme();
    UpdateState();
}

// The strip and its icons take the editor's colour scheme.
void TZTToolbar::ApplyScheme() {
    const bool Dark = FEditor && FEditor->ColorScheme() == mcsDark;
    // FArrangedDark caches the last applied scheme. setPalette raises PaletteChange, and
    // changeEvent answers with UpdateGlyphs, which re-tints every icon.
    if (Dark == FArrangedDark) return;
    FArrangedDark = Dark;
    if (Dark)
        setPalette(ZTSchemePalette(mcsDark));
    else
        setPalette(QPalette());
}

// ---- Order and presets ----

void TZTToolbar::SetButtonOrder(const TZTOrderList& AValue) {
    // Stored as given; CurrentLayout derives the full key list and the visible set from it each
    // time.
    FOrder = AValue;
    OrderChanged();
}

void TZTToolbar::OrderChanged() {
    ArrangeButtons();
    LayoutChanged();
}

void TZTToolbar::LayoutChanged() {
    if (OnLayoutChanged) OnLayoutChanged(*this);
}

void TZTToolbar::SetPreset(TZTToolbarPreset AValue) {
    // tpCustom has no button set of its own, so choosing it keeps the current order.
    if (AValue == tpCustom) return;
    SetButtonOrder(ZTToolbarLayoutToOrder(ZTToolbarDefaultOrder(), ZTToolbarPresetButtons(AValue)));
}

void TZTToolbar::CurrentLayout(TZTOrderList& AKeys, TZTToolbarButtons& AVisible) const {
    ZTToolbarOrderToLayout(FOrder, AKeys, AVisible);
}

TZTToolbarButtons TZTToolbar::VisibleButtons() const {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    CurrentLayout(Keys, Visible);
    return Visible;
}

void TZTToolbar::SetVisibleButtons(TZTToolbarButtons AValue) {
    // Keeps the present key sequence and changes only which buttons show.
    SetButtonOrder(ZTToolbarLayoutToOrder(FullOrder(), AValue));
}

TZTOrderList TZTToolbar::FullOrder() const {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    CurrentLayout(Keys, Visible);
    return Keys;
}

void TZTToolbar::SetIconSize(TZTToolbarIconSize AValue) {
    if (FIconSize == AValue) return;
    FIconSize = AValue;
    // The picture size depends on the pixel size, so the glyphs are reloaded before the rows are
    // laid out again.
    UpdateGlyphs();
    ArrangeButtons();
    LayoutChanged();
}

void TZTToolbar::SetAutoWrap(bool AValue) {
    if (FAutoWrap == AValue) return;
    FAutoWrap = AValue;
    // Only acts when wrapping was just switched off; with wrapping on, ArrangeButtons fixes the
    // height itself.
    ReleaseHeight();
    ArrangeButtons();
    LayoutChanged();
}

// ---- Layout text ----

std::string TZTToolbar::GetLayoutText() const {
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    CurrentLayout(Keys, Visible);
    return ZTToolbarBuildLayoutText(Keys, Visible, FIconSize, FAutoWrap);
}

void TZTToolbar::SetLayoutText(const std::string& AValue) {
    if (ZTTrimSpaces(AValue).empty()) {
        ResetLayout(); // the default text is never empty
        return;
    }
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    // Size and Wrap start as the current values, so they stay the same unless the parser writes
    // them.
    TZTToolbarIconSize Size = FIconSize;
    bool Wrap = FAutoWrap;
    ZTToolbarParseLayoutText(AValue, Keys, Visible, Size, Wrap);
    // Set directly rather than through SetButtonOrder, so that arranging and the OnLayoutChanged
    // notice happen once, after size and wrapping are settled.
    FOrder = ZTToolbarLayoutToOrder(Keys, Visible);
    if (Wrap != FAutoWrap) {
        FAutoWrap = Wrap;
        ReleaseHeight();
    }
    if (Size != FIconSize) {
        FIconSize = Size;
        UpdateGlyphs();
    }
    ArrangeButtons();
    LayoutChanged();
}

std::string TZTToolbar::DefaultLayoutText() const {
    if (!FDefaultLayout.empty()) return FDefaultLayout;
    // Unless StoreDefaultLayout captured a layout, the default is the standard buttons in default
    // order, automatic size and wrapping on.
    return ZTToolbarBuildLayoutText(ZTToolbarDefaultOrder(), ZT_STANDARD_TOOLBAR_BUTTONS, tisAuto,
                                    true);
}

bool TZTToolbar::SaveLayoutToFile(const std::string& AFileName) const {
    // Any std::exception from writing becomes a false result.
    try {
        ZTSaveTextFile(AFileName, GetLayoutText());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TZTToolbar::LoadLayoutFromFile(const std::string& AFileName) {
    std::string Text;
    try {
        Text = ZTToolbarLoadLayoutFile(AFileName);
    } catch (const std::exception&) {
        return false;
    }
    // An empty file counts as a failure here, whereas SetLayoutText would treat empty text as a
    // reset.
    if (Text.empty()) return false;
    SetLayoutText(Text);
    return true;
}

bool TZTToolbar::ExecCustomize() {
    return ZTCustomizeToolbar(this);
}

// ---- Icons and arrangement ----

int TZTToolbar::EffectiveIconPx() const {
    // The pixel size follows the setting and the widget's logical vertical DPI.
    return ZTToolbarIconPixels(FIconSize, logicalDpiY());
}

void TZTToolbar::UpdateGlyphs() {
    FIconPx = EffectiveIconPx();
    const qreal Ratio = devicePixelRatioF();
    // Example: 24 logical pixels at a ratio of 1.5 gives 36 device pixels, so the 48 picture is
    // loaded and drawn at a ratio of 48 / 24 = 2.
    const int Size = PictureSize(int(FIconPx * Ratio + 0.5));
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I) {
        QToolButton* Button = FSpeed[I];
        if (!Button) continue;
        // Resource name from the button's icon stem and the chosen picture size.
        const QImage Picture(QStringLiteral(":/toolbar/TB_%1_%2.png")
                                 .arg(Q(ZTToolbarIconStem(TZTToolbarButton(I))))
                                 .arg(Size));
        Button->setIconSize(QSize(FIconPx, FIconPx));
        // A button without a picture keeps its icon size, so the layout does not change; it simply
        // has no icon.
        if (Picture.isNull()) {
            Button->setIcon(QIcon());
            continue;
        }
        Button->setIcon(TintedIcon(Picture, palette(), qreal(Size) / FIconPx));
    }
}

int TZTToolbar::ButtonWidth(const std::string& ACaption) const {
    // Text advance plus 16, at least 26: a caption 50 px wide gives 66.
    return std::max(QFontMetrics(font()).horizontalAdvance(Q(ACaption)) + 16, 26);
}

void TZTToolbar::ArrangeButtons() {
    // setGeometry and setFixedHeight can raise a resizeEvent, which calls back here; FArranging
    // stops that nested pass.
    if (FArranging || !FCombo) return;
    FArranging = true;
    // Square button side: with 24 px icons, 24 + 2*4 = 32.
    const int B = FIconPx + 2 * BTNPAD;
    int ListW = 0;
    for (const char* Caption : CBlockCaptions) ListW = std::max(ListW, ButtonWidth(Caption) + 12);
    // The list's own width for its arrow and frame on top of the text.
    ListW = std::max(ListW, FCombo->sizeHint().width());
    const int ListH = FCombo->sizeHint().height();
    // Example: a 32 px button gives 32 + 4 = 36, and a list 26 px high gives 30, so rows are 36
    // high.
    FRowHeight = std::max(B + 2 * EDGEY, ListH + 4);

    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    CurrentLayout(Keys, Visible);
    // Recorded so EditorState can tell when the editor's mode no longer matches this arrangement.
    FArrangedStd = FEditor && FEditor->StandardMarkdownOnly();
    // Extension buttons are hidden while the editor allows only standard Markdown, but
    // VisibleButtons still reports the configured set.
    if (FArrangedStd) Visible = Visible - ZT_EXTENSION_TOOLBAR_BUTTONS;

    struct TItem {
        QWidget* Control; // null for a separator
        int W, H;
    };
    std::vector<TItem> Items;
    bool PendingSep = false;
    for (const std::string& Key : Keys) {
        TZTToolbarButton Button;
        if (Key == ZT_TOOLBAR_SEPARATOR) {
            // A separator only becomes pending, and only after some control has been placed. It
            // turns into an item when a visible button follows, so separators at the start, at the
            // end or doubled up never show.
            PendingSep = !Items.empty();
        } else if (ZTToolbarButtonFromKey(Key, Button) && Visible.Has(Button)) {
            if (PendingSep) Items.push_back({nullptr, 0, 0});
            PendingSep = false;
            if (Button == tbBlockFormat)
                Items.push_back({FCombo, ListW, ListH});
            else
                Items.push_back({FSpeed[Button], B, B});
        }
    }
    for (int I = 0; I < ZT_TOOLBAR_BUTTON_COUNT; ++I)
        ButtonControl(TZTToolbarButton(I))->setVisible(Visible.Has(TZTToolbarButton(I)));

    FSeps.clear();
    // EDGEX is kept free at the right as well as at the left.
    const int Avail = width() - EDGEX;
    int X = EDGEX, Row = 0;
    for (size_t I = 0; I < Items.size(); ++I) {
        const TItem& It = Items[I];
        if (It.Control) {
            // A control wraps only when it is not first in its row. Example: width 300 gives Avail
            // 294; at X 270 a 32 px button reaches 302, so it starts a new row.
            if (FAutoWrap && X > EDGEX && X + It.W > Avail) ++Row, X = EDGEX;
            It.Control->setGeometry(X, (FRowHeight - It.H) / 2 + FRowHeight * Row, It.W, It.H);
            X += It.W + BTNGAP;
            continue;
        }
        // Width of the controls up to the next separator, each with its trailing gap.
        int Group = 0;
        for (size_t J = I + 1; J < Items.size() && Items[J].Control; ++J)
            Group += Items[J].W + BTNGAP;
        // If the separator and its whole group would pass the edge, the row breaks here and no
        // separator line is drawn at the row's end.
        if (FAutoWrap && X > EDGEX && X + GROUPGAP + Group - BTNGAP > Avail) {
            ++Row, X = EDGEX;
        } else {
            // The line sits 4 px into the 12 px separator slot.
            FSeps.emplace_back(X + 4, Row);
            X += GROUPGAP;
        }
    }
    FRows = Row + 1;
    // One extra pixel leaves room for the bottom line that paintEvent draws; the height is fixed
    // only while wrapping.
    if (FAutoWrap && height() != FRows * FRowHeight + 1) setFixedHeight(FRows * FRowHeight + 1);
    FArranging = false;
    // Repaints so the new separator positions are drawn.
    update();
}

// Without wrapping the host decides the height again.
void TZTToolbar::ReleaseHeight() {
    // Undoes the fixed height that ArrangeButtons set while wrapping.
    if (FAutoWrap) return;
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
}

void TZTToolbar::resizeEvent(QResizeEvent* AEvent) {
    QFrame::resizeEvent(AEvent);
    // A new width can change where rows break.
    ArrangeButtons();
}

void TZTToolbar::changeEvent(QEvent* AEvent) {
    QFrame::changeEvent(AEvent);
    // A font change alters caption widths and the list's size hint.
    if (AEvent->type() == QEvent::FontChange) ArrangeButtons();
    // Reached after ApplyScheme changes the palette, so the icons take the new text colour.
    if (AEvent->type() == QEvent::PaletteChange) UpdateGlyphs();
}

void TZTToolbar::paintEvent(QPaintEvent* AEvent) {
    QFrame::paintEvent(AEvent);
    QPainter P(this);
    P.setPen(palette().color(QPalette::Mid));
    P.drawLine(0, height() - 1, width(), height() - 1);
    for (const QPoint& S : FSeps)
        P.drawLine(S.x(), S.y() * FRowHeight + 7, S.x(), S.y() * FRowHeight + FRowHeight - 7);
}

void TZTToolbar::contextMenuEvent(QContextMenuEvent* AEvent) {
    if (!FCustomizable || contextMenuPolicy() != Qt::DefaultContextMenu) {
        // Ignoring the event lets the parent handle it, for example when the host set its own
        // context-menu policy.
        AEvent->ignore();
        return;
    }
    FMenu->popup(AEvent->globalPos());
    AEvent->accept();
}

void TZTToolbar::FocusEditor() {
    // Focus moves only to an editor that is shown and enabled.
    if (FEditor && FEditor->isVisible() && FEditor->isEnabled()) FEditor->setFocus();
}
