// Construction, the Markdown property, settings and state listeners.
#include "control/ztedit.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QTimer>

#include "clipboard/qt/ztqtclipboard.h"
#include "control/ztedit_access.h"
#include "control/ztedit_accessible.h"
#include "control/ztfinder.h"
#include "control/ztrecovery.h"
#include "control/ztscrollbar.h"
#include "control/ztspelling.h"
#include "control/zttranslation.h"
#include "export/zttextfile.h"
#include "model/ztaddress.h"
#include "model/ztparser.h"
#include "model/zttext.h"
#include "model/ztwriter.h"
#include "render/qt/ztcanvasmetrics.h"

namespace {

// The caret timer's interval; CaretTick runs each time it fires while the timer runs.
constexpr int CCaretBlinkMs = 530;
constexpr int CFlashMs = 700;

} // namespace

TZTEdit::TZTEdit(QWidget* AParent) : QFrame(AParent) {
    QFont F = font();
    F.setPointSize(11);
    setFont(F);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Clicks focus the control in its own mouse handler, after the code-button check.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::IBeamCursor);
    setMouseTracking(true);

    // The core edits FDoc in place and reports each change through these callbacks, so the layout,
    // the finder, accessibility and spelling can follow it.
    FCore = std::make_unique<TZTEditCore>(FDoc);
    FCore->OnChange = [this](TZTEditCore&, int32_t AFirst, int32_t AOld, int32_t ANew) {
        CoreChange(AFirst, AOld, ANew);
    };
    FCore->OnSelectionChange = [this](TZTEditCore&) { CoreSelectionChange(); };
    ZTUseQtClipboard();
    BuildCommands();
    // Qt's own dialogs and menus speak German like the component's texts.
    ZTInstallQtTranslation();
    ZTInstallEditAccessibility();
    FAccess = std::make_unique<TZTEditAccess>(*this);

    // The timers are children of the widget, so Qt deletes them with it; the destructor only stops
    // them.
    FCaretTimer = new QTimer(this);
    FCaretTimer->setInterval(CCaretBlinkMs);
    connect(FCaretTimer, &QTimer::timeout, this, [this] { CaretTick(); });

    FEmojiTimer = new QTimer(this);
    // The starting emoji frame interval; SetEmojiFrameMs later sets this timer and the emoji set
    // to the same value.
    FEmojiTimer->setInterval(80);
    connect(FEmojiTimer, &QTimer::timeout, this, [this] { EmojiTick(); });

    FFlashTimer = new QTimer(this);
    FFlashTimer->setInterval(CFlashMs);
    connect(FFlashTimer, &QTimer::timeout, this, [this] { FlashTick(); });

    FStyles.OnChange = [this] { StylesChanged(); };
    FImages = std::make_unique<TZTImageCache>(this);
    // The metrics take the font as it is now, so the 11-point font has to be set above before this
    // line runs.
    FMetrics = std::make_unique<TZTCanvasMetrics>(FStyles, font(), FImages.get(), logicalDpiY());
    // Fields met during layout resolve through ResolveField, so a host's OnResolveField answers
    // them first.
    FMetrics->OnResolve = [this](const std::string& AName, std::string& AValue) {
        return ResolveField(AName, AValue);
    };
    FLayout.SetMetrics(FMetrics.get());
    FSpelling = std::make_unique<TZTSpelling>(*this);

    // The scroll bar starts hidden; moving it scrolls the view through ScrollBarMoved.
    FScrollBar = new TZTScrollBar(Qt::Vertical, this);
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->setCursor(Qt::ArrowCursor);
    FScrollBar->hide();
    connect(FScrollBar, &QScrollBar::valueChanged, this,
            [this](int AValue) { ScrollBarMoved(AValue); });
    FRecovery = std::make_unique<TZTRecovery>(FDoc);
    FRecovery->OnError = [this](const std::string& AMessage) { RecoveryFailed(AMessage); };
    // This callback is set only once FRecovery exists, because the lambda dereferences it; the
    // journal sees each block before the core changes it.
    FCore->OnBlockChanging = [this](TZTEditCore&, int32_t ABlock) {
        FRecovery->BeforeChange(FDoc.Blocks(ABlock), ABlock);
    };
    resize(sizeHint());
}

TZTEdit::~TZTEdit() {
    // The listeners are cleared first, so nothing they hold is called while the editor's parts are
    // being torn down.
    qApp->removeEventFilter(this);
    FListeners.clear();
    FAccess.reset();
    FCaretTimer->stop();
    FEmojiTimer->stop();
    FFlashTimer->stop();
    FSpelling.reset();
    // The core holds the document; it goes before the document and the layout's metrics.
    FCore->OnChange = nullptr;
    FCore->OnSelectionChange = nullptr;
    FCore->OnBlockChanging = nullptr;
    // Cleared so that neither the core nor the style set calls back into the half-destroyed
    // editor.
    FStyles.OnChange = nullptr;
    FCore.reset();
}

// ---- Markdown ----

const std::string& TZTEdit::Markdown() {
    // There are three states. A dirty document is written afresh. A kept text is unpacked once,
    // because Take empties it. Otherwise FMarkdown is already current.
    if (FZTDirty) {
        FMarkdown = WriteMarkdown();
        FZTDirty = false;
    } else if (!FKeptMarkdown.Empty()) {
        FMarkdown = FKeptMarkdown.Take();
    }
    return FMarkdown;
}

bool TZTEdit::IsMarkdown(const std::string& AValue) {
    // A current kept text of another size cannot be equal to AValue, so it is not unpacked to
    // compare. For example, kept 10 bytes against 12 gives false at once.
    if (!FZTDirty && !FKeptMarkdown.Empty() && FKeptMarkdown.Size() != AValue.size()) return false;
    return Markdown() == AValue;
}

void TZTEdit::SetMarkdown(const std::string& AValue) {
    TakeMarkdown(AValue);
}

void TZTEdit::TakeMarkdown(std::string AValue) {
    // An equal text is skipped, except when the document has no blocks and AValue is not empty;
    // then it is parsed anyway.
    if (IsMarkdown(AValue) && !(FDoc.Count() == 0 && !AValue.empty())) return;
    // The composition and the journal are settled before FDoc is cleared directly; the core only
    // learns of it through DocumentReplaced below.
    CancelComposition();
    FRecovery->Replacing();
    FDoc.Clear();
    TZTReadOptions Options = FCore->ReadOptions();
    // SourceToRecord gives the parser the map that records each block's source text, which it
    // keeps while sources are kept.
    Options.Source = SourceToRecord();
    ZTParseMarkdown(AValue, FDoc, Options);
    // Swapping frees FMarkdown's buffer. The text lives on only in FKeptMarkdown until Markdown()
    // asks for it.
    std::string().swap(FMarkdown);
    FKeptMarkdown.Keep(std::move(AValue));
    FZTDirty = false;
    FChangePending = false;
    // The view goes back to the top, with no anchor block and no goal column for vertical moves.
    FScrollY = 0;
    FAnchorBlock = -1;
    FGoalX = -1;
    FCore->DocumentReplaced();
    if (FFinder) FFinder->DocumentChanged();
    FAccess->DocumentChanged();
    FSpelling->DocumentReplaced();
    // Unlike CoreChange, which relays out only the changed range, a replaced document drops the
    // whole layout.
    InvalidateLayout();
    Changed();
}

void TZTEdit::LoadFromFile(const std::string& AFileName) {
    // Kept sources keep the file's line breaks and byte-order mark.
    TakeMarkdown(FKeepSourceFormatting ? ZTLoadFileBytes(AFileName) : ZTLoadTextFile(AFileName));
    // The file name is set before OfferRecovery, which looks for journals left for this file.
    SetFileName(AFileName);
    OfferRecovery();
}

void TZTEdit::SaveToFile(const std::string& AFileName) {
    // If the write throws, Saved is never reached and the journal is not told of a save.
    ZTSaveTextFile(AFileName, Markdown());
    FRecovery->Saved(AFileName);
}

void TZTEdit::CoreChange(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    // Runs for every change the core reports. The composition is dropped first because the text
    // under it changed.
    CancelComposition();
    // The text last set (a whole file's) is stale now and written afresh when asked for.
    // Swapped out: assigning an empty string would keep its buffer.
    std::string().swap(FMarkdown);
    FKeptMarkdown.Clear();
    FZTDirty = true;
    FChangePending = true;
    FRecovery->Changed();
    ResetCodeCopy();
    // A change during an image drag may have freed the dragged run: the drag ends silently.
    FDragRun = nullptr;
    QueueRelayout(AFirst, AOldCount, ANewCount);
    if (FFinder) FFinder->DocumentChanged();
    FAccess->DocumentChanged(AFirst, AOldCount, ANewCount);
    FSpelling->DocumentChanged();
}

void TZTEdit::QueueRelayout(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    // With the whole layout already invalid, the full rebuild covers this change too, so no range
    // is kept.
    if (!FLayoutValid) return;
    if (!FRangePending) {
        FRangePending = true;
        FPendFirst = AFirst;
        FPendOld = AOldCount;
        FPendNew = ANewCount;
    } else {
        // Merge with the range already pending: in the document between the two
        // changes the pending blocks end at FPendFirst + FPendNew, the new change
        // replaced AFirst .. AFirst + AOldCount - 1.
        const int32_t First = std::min(FPendFirst, AFirst);
        // Example: pending First 5, Old 2, New 3; then AFirst 7, AOld 2, ANew 1. First becomes 5
        // and End becomes max(8, 9) = 9, with Shift 1. So FPendOld = 3 (original blocks 5..7) and
        // FPendNew = 9 + 1 - 2 - 5 = 3.
        const int32_t End = std::max(FPendFirst + FPendNew, AFirst + AOldCount);
        const int32_t Shift = FPendNew - FPendOld;
        FPendOld = End - Shift - First;
        FPendNew = End + ANewCount - AOldCount - First;
        FPendFirst = First;
    }
    // This only requests a repaint; the pending range is laid out later.
    update();
}

void TZTEdit::Changed() {
    if (OnChange) OnChange(*this);
    NotifyStateListeners();
}

// ---- Settings ----

void TZTEdit::SetReadOnly(bool AValue) {
    if (FReadOnly == AValue) return;
    // The gap and the composition are closed before the switch, because where typed text may go
    // depends on ReadOnly.
    DeactivateGap();
    CancelComposition();
    FReadOnly = AValue;
    // The input method is told to ask again whether input is enabled.
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    UpdateCaretTimer();
    update();
    NotifyStateListeners();
}

void TZTEdit::SetFormMode(bool AValue) {
    if (FFormMode == AValue) return;
    DeactivateGap();
    FFormMode = AValue;
    // What was typed before cannot be undone in the form.
    if (AValue) FCore->ClearUndo();
    UpdateCaretTimer();
    UpdateCursor(false);
    update();
    NotifyStateListeners();
}

void TZTEdit::SetCodeCopyButton(bool AValue) {
    if (FCodeCopyButton == AValue) return;
    FCodeCopyButton = AValue;
    ResetCodeCopy();
    update();
}

void TZTEdit::SetPdfFontSize(int32_t AValue) {
    // Out-of-range sizes are clamped: 3 becomes 6 and 72 becomes 40.
    FPdfFontSize = std::clamp(AValue, 6, 40);
}

void TZTEdit::SetEmojiFrameMs(int32_t AValue) {
    // Frames are at least 20 ms long. The emoji set and its timer get the same value, so each tick
    // shows one frame.
    AValue = std::max(AValue, 20);
    FImages->Emoji().SetFrameMs(AValue);
    FEmojiTimer->setInterval(AValue);
}

void TZTEdit::EmojiSettingChanged() {
    // The metrics are reset and the view's anchor is remembered before the whole layout is
    // dropped.
    FMetrics->Reset();
    RememberAnchor();
    InvalidateLayout();
}

void TZTEdit::SetEmojiPath(const std::string& AValue) {
    if (EmojiPath() == AValue) return;
    FImages->Emoji().SetPath(AValue);
    EmojiSettingChanged();
}

void TZTEdit::SetEmojiImages(bool AValue) {
    if (EmojiImages() == AValue) return;
    FImages->Emoji().SetUseImages(AValue);
    EmojiSettingChanged();
}

void TZTEdit::SetEmojiResource(bool AValue) {
    if (EmojiResource() == AValue) return;
    FImages->Emoji().SetUseResource(AValue);
    EmojiSettingChanged();
}

void TZTEdit::SetEmojiFontName(const std::string& AValue) {
    if (FImages->Emoji().FontName() == AValue) return;
    FImages->Emoji().SetFontName(AValue);
    EmojiSettingChanged();
}

void TZTEdit::SetZoomPercent(int32_t AValue) {
    ChangeZoom(AValue);
}

bool TZTEdit::ChangeZoom(int32_t AValue) {
    // Returns false when the clamped value is already the zoom. For example, ZoomIn at 400 asks
    // for 410, which clamps back to 400.
    AValue = std::clamp(AValue, 50, 400);
    if (AValue == FStyles.Zoom()) return false;
    FStyles.SetZoom(AValue);
    NotifyStateListeners();
    return true;
}

void TZTEdit::SetColorScheme(TZTColorScheme AValue) {
    if (FColorScheme == AValue) return;
    FColorScheme = AValue;
    // One style change for the whole scheme, not one per colour.
    auto Saved = std::move(FStyles.OnChange);
    FStyles.OnChange = nullptr;
    const TZTSchemeColors Colors = FStyles.ApplyScheme(AValue);
    FColor = Colors.Background;
    FFontColor = Colors.Text;
    // The saved handler is restored before StylesChanged runs once below.
    FStyles.OnChange = std::move(Saved);
    StylesChanged();
    update();
    NotifyStateListeners();
}

void TZTEdit::SetColor(TZTColor AValue) {
    if (FColor == AValue) return;
    FColor = AValue;
    update();
}

void TZTEdit::SetFontColor(TZTColor AValue) {
    if (FFontColor == AValue) return;
    FFontColor = AValue;
    update();
}

const std::string& TZTEdit::ImageBasePath() const {
    return FImages->BasePath();
}

void TZTEdit::SetImageBasePath(const std::string& AValue) {
    if (FImages->BasePath() == AValue) return;
    FImages->SetBasePath(AValue);
    // Cached images were loaded against the old base path, so they and the metrics are dropped.
    FImages->Clear();
    FMetrics->Reset();
    InvalidateLayout();
}

void TZTEdit::SetOnLoadImage(TZTLoadImageEvent AValue) {
    FImages->OnLoad = std::move(AValue);
    // The images are cleared so each one loads again through the new handler.
    FImages->Clear();
    InvalidateLayout();
}

void TZTEdit::SetParagraphAlign(bool AValue) {
    if (FCore->ParagraphAlign() == AValue) return;
    FCore->SetParagraphAlign(AValue);
    InvalidateLayout();
    NotifyStateListeners();
}

void TZTEdit::SetOutlineNumbers(bool AValue) {
    if (FOutlineNumbers == AValue) return;
    FOutlineNumbers = AValue;
    InvalidateLayout();
}

void TZTEdit::SetDecimalAlign(bool AValue) {
    if (FDecimalAlign == AValue) return;
    FDecimalAlign = AValue;
    InvalidateLayout();
}

void TZTEdit::SetDecimalSeparator(char AValue) {
    if (FDecimalSeparator == AValue) return;
    FDecimalSeparator = AValue;
    InvalidateLayout();
}

void TZTEdit::SetImageResize(bool AValue) {
    if (FImageResize == AValue) return;
    FImageResize = AValue;
    update();
}

void TZTEdit::SetSnippets(TZTSnippetsComponent* AValue) {
    if (FSnippets == AValue) return;
    // The old component's destroyed signal is disconnected, so its destruction cannot clear the
    // new binding.
    if (FSnippets) disconnect(FSnippets, &QObject::destroyed, this, nullptr);
    // The open list may show the old component's items.
    ClosePopups();
    FSnippets = AValue;
    if (FSnippets) connect(FSnippets, &QObject::destroyed, this, [this] { SnippetsDestroyed(); });
    NotifyStateListeners();
}

void TZTEdit::SnippetsDestroyed() {
    // The guarded pointer is already empty; the listeners learn that the list is gone.
    FSnippets = nullptr;
    ClosePopups();
    NotifyStateListeners();
}

void TZTEdit::SetFormActionUrl(const std::string& AValue) {
    // ZTSafeFormAction returns an empty string for a refused address. Input that is empty or only
    // spaces clears the address; any other refused input throws and keeps the old one.
    std::string Safe = ZTSafeFormAction(AValue);
    if (Safe.empty() && !ZTTrimSpaces(AValue).empty())
        throw std::invalid_argument(std::string(ZT_FORM_ACTION_REFUSED));
    FFormActionUrl = std::move(Safe);
}

void TZTEdit::SetStandardMarkdownOnly(bool AValue) {
    if (FCore->StandardOnly() == AValue) return;
    FCore->SetStandardOnly(AValue);
    update();
    NotifyStateListeners();
}

// ---- State listeners and fields ----

void TZTEdit::AddStateListener(const void* AOwner, TZTNotifyEvent AEvent) {
    // A second add with the same owner is ignored and keeps the first callback. So each owner has
    // at most one entry.
    for (const TZTStateListener& L : FListeners)
        if (L.Owner == AOwner) return;
    FListeners.push_back({AOwner, std::move(AEvent)});
}

void TZTEdit::RemoveStateListener(const void* AOwner) {
    // Only the first match is removed; since AddStateListener refuses duplicates, that is the
    // owner's only entry.
    auto It = std::find_if(FListeners.begin(), FListeners.end(),
                           [AOwner](const TZTStateListener& L) { return L.Owner == AOwner; });
    if (It != FListeners.end()) FListeners.erase(It);
}

void TZTEdit::NotifyStateListeners() {
    // A copy, so that listeners may add or remove listeners while being notified.
    const std::vector<TZTStateListener> Copy = FListeners;
    for (const TZTStateListener& L : Copy) L.Event(*this);
}

bool TZTEdit::ResolveField(const std::string& AName, std::string& AValue) {
    // The host's handler goes first. If it leaves Resolved false, the built-in fields are tried
    // with whatever value the host left in AValue.
    AValue.clear();
    bool Resolved = false;
    if (OnResolveField) OnResolveField(*this, AName, AValue, Resolved);
    if (!Resolved) Resolved = ZTBuiltinField(AName, AValue);
    return Resolved;
}
