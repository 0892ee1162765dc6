#pragma once
// TZTEdit: the WYSIWYG Markdown editor control. It owns the document, the editing
// core, the layout with its screen metrics, the style set and the image cache, and
// paints everything itself into a back buffer. Keys and mouse become operations of
// the editing core; after each operation the layout is brought up to date for the
// blocks the core reports, the caret is scrolled into view and the view repaints.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QPointer>

#include "assist/ztsnippets.h"
#include "control/ztclickcount.h"
#include "control/ztsnippetscomponent.h"
#include "editing/ztcodecopy.h"
#include "editing/ztedcore.h"
#include "export/ztkepttext.h"
#include "export/ztpdfmode.h"
#include "model/ztfields.h"
#include "model/ztmodel.h"
#include "model/ztsourcemap.h"
#include "render/qt/ztimagecache.h"
#include "render/ztlayout.h"
#include "render/ztstyles.h"

class QMenu;
class QScrollBar;
class QTimer;
class TZTCanvasMetrics;
class TZTEdit;
class TZTEditAccess;
class TZTEmojiPopup;
class TZTEmojiSuggestPopup;
class TZTKeyHelpPopup;
class TZTMiniBar;
class TZTPopupBase;
class TZTSnippetPopup;
class TZTSpelling;
struct TZTPaintOptions;
class TZTFinder;
class TZTFindBar;
class TZTRecovery;

using TZTNotifyEvent = std::function<void(TZTEdit& ASender)>;
using TZTLinkClickEvent =
    std::function<void(TZTEdit& ASender, const std::string& AUrl, bool& AHandled)>;
using TZTQueryLinkEvent = std::function<void(
    TZTEdit& ASender, std::string& AUrl, std::string& AText, bool AHasSelection, bool& AAccepted)>;
using TZTQueryImageEvent =
    std::function<void(TZTEdit& ASender, std::string& AUrl, std::string& AAlt, bool& AAccepted)>;
using TZTQueryImageSizeEvent =
    std::function<void(TZTEdit& ASender, int32_t& AWidth, int32_t& AHeight, bool& AAccepted)>;
using TZTQueryTableEvent =
    std::function<void(TZTEdit& ASender, int32_t& ARows, int32_t& ACols, bool& AAccepted)>;
using TZTQueryFieldEvent =
    std::function<void(TZTEdit& ASender, std::string& AName, bool& AAccepted)>;
using TZTQueryGapEvent = std::function<void(TZTEdit& ASender, std::string& AName, bool& ARequired,
                                            std::string& AValue, bool& AAccepted)>;
using TZTCodeCopyEvent = std::function<void(TZTEdit& ASender, const std::string& AText,
                                            int32_t ALine, int32_t ALineCount)>;
using TZTResolveFieldEvent = std::function<void(TZTEdit& ASender, const std::string& AName,
                                                std::string& AValue, bool& AResolved)>;

using TZTContextMenuEvent = std::function<void(TZTEdit& ASender, QMenu* AMenu)>;

// What to do with a recovery journal left by an editor that did not close cleanly.
enum TZTRecoveryAction : uint8_t {
    raRestore,  // its text replaces the document's
    raShowBoth, // its text follows the document's, after a rule and a note
    raDiscard,  // the journal is deleted
    raKeep      // nothing now: the journal stays and is offered again next time
};

// A journal on offer: the document's file (empty for an unnamed document), the
// journal's file and time, its text, and whether the file changed since the journal's
// edits began (its size or time differ), so that restoring would replace those changes.
struct TZTRecoveryOffer {
    std::string FileName;
    std::string JournalName;
    int64_t JournalTime = 0; // ns since 1970
    std::string Markdown;
    bool ChangedElsewhere = false;
};

using TZTQueryRecoveryEvent = std::function<void(TZTEdit& ASender, const TZTRecoveryOffer& AOffer,
                                                 TZTRecoveryAction& AAction)>;
using TZTRecoveryErrorEvent = std::function<void(TZTEdit& ASender, const std::string& AMessage)>;

// A state listener: a callback plus the object it belongs to, so that the owner
// can remove exactly its own entry again.
struct TZTStateListener {
    const void* Owner = nullptr;
    TZTNotifyEvent Event;
};

class TZTEdit : public QFrame {
    Q_OBJECT

public:
    explicit TZTEdit(QWidget* AParent = nullptr);
    ~TZTEdit() override;

    // ---- Content ----
    const std::string& Markdown();
    void SetMarkdown(const std::string& AValue);
    const std::string& AsMarkdown() { return Markdown(); }
    void Clear() { SetMarkdown(std::string()); }
    // Raise std::system_error when the file cannot be read or written. Both make the
    // document belong to the file (FileName); loading then offers a recovery journal.
    void LoadFromFile(const std::string& AFileName);
    void SaveToFile(const std::string& AFileName);
    // Appends blocks after the last one as one undoable step, also while locked (a host
    // streaming output into a read-only view); AFollow scrolls to the end with the next
    // layout. False when the text holds no block.
    bool AppendMarkdown(const std::string& AMarkdown, bool AFollow);

    // ---- Recovery journal: soon after each change the text is kept safe in the
    // user's journal folder; after a crash OfferRecovery brings it back ----
    // On by default.
    bool Recovery() const;
    void SetRecovery(bool AValue);
    // Milliseconds from a change to its journal write (2000 by default).
    int32_t RecoveryDelay() const;
    void SetRecoveryDelay(int32_t AValue);
    // The file the document belongs to, empty for an unnamed one; LoadFromFile and
    // SaveToFile set it, a host that reads and writes files itself sets it too.
    const std::string& FileName() const;
    void SetFileName(const std::string& AValue);
    // Offers the journals that editors of FileName (or of unnamed documents) left when
    // they did not close cleanly, newest first, through OnQueryRecovery or the question
    // "Wiederherstellen?"; nothing is deleted before the user decided. True when the
    // document took recovered text (it then differs from the file).
    bool OfferRecovery();
    TZTRecovery& RecoveryJournal() { return *FRecovery; }

    // ---- Output: fields resolved, gaps filled with their values ----
    std::string AsFilledMarkdown();
    std::string AsHtml();
    std::string AsHtmlPage(const std::string& ATitle);
    std::string AsPlainText();
    bool HasForm() const { return FCore->GapCount() > 0; }
    // The form page; without ASubmit it has no action and no submit button.
    std::string AsHtmlFormPage(const std::string& ATitle, bool ASubmit);
    // Writes the document as a PDF with the Pdf… properties; true when written. Raises
    // EZTPdfError (German message) and std::system_error for file errors.
    bool SaveToPdf(const std::string& AFileName, TZTPdfMode AMode);

    // Change the document only through Core(): the layout, undo and the recovery journal (whose
    // worker may be reading its blocks) follow the core's changes, not direct ones.
    TZTDocument& Document() { return FDoc; }
    const TZTDocument& Document() const { return FDoc; }
    TZTEditCore& Core() { return *FCore; }
    const TZTLayout& Layout() { return FLayout; }
    int32_t ScrollY() const { return FScrollY; }
    // The built-in commands, as the snippet list offers them.
    TZTSnippets& Commands() { return FCommands; }
    // The context menu as last shown; nullptr before the first right click.
    QMenu* ContextMenuPopup() const { return FMenu; }

    // ---- Properties ----
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    bool FormMode() const { return FFormMode; }
    void SetFormMode(bool AValue);
    bool Locked() const { return FReadOnly || FFormMode; }
    const std::string& FormActionUrl() const { return FFormActionUrl; }
    // Stores the trimmed address; throws std::invalid_argument for an address a form
    // may not post to, keeping the old one.
    void SetFormActionUrl(const std::string& AValue);
    const std::string& FormSubmitCaption() const { return FFormSubmitCaption; }
    void SetFormSubmitCaption(const std::string& AValue) { FFormSubmitCaption = AValue; }
    const std::string& PdfTitle() const { return FPdfTitle; }
    void SetPdfTitle(const std::string& AValue) { FPdfTitle = AValue; }
    const std::string& PdfAuthor() const { return FPdfAuthor; }
    void SetPdfAuthor(const std::string& AValue) { FPdfAuthor = AValue; }
    bool PdfPageNumbers() const { return FPdfPageNumbers; }
    void SetPdfPageNumbers(bool AValue) { FPdfPageNumbers = AValue; }
    int32_t PdfFontSize() const { return FPdfFontSize; }
    void SetPdfFontSize(int32_t AValue);
    TZTStyles& Styles() { return FStyles; }
    void SetStyles(const TZTStyles& AValue) { FStyles.Assign(AValue); }
    int32_t ZoomPercent() const { return FStyles.Zoom(); }
    void SetZoomPercent(int32_t AValue);
    bool ZoomWheel() const { return FZoomWheel; }
    void SetZoomWheel(bool AValue) { FZoomWheel = AValue; }
    TZTColorScheme ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TZTColorScheme AValue);
    // The background (Color) and the font colour; clDefault uses the window text colour.
    TZTColor Color() const { return FColor; }
    void SetColor(TZTColor AValue);
    TZTColor FontColor() const { return FFontColor; }
    void SetFontColor(TZTColor AValue);
    const std::string& ImageBasePath() const;
    void SetImageBasePath(const std::string& AValue);
    int32_t UndoLimit() const { return FCore->GetUndoLimit(); }
    void SetUndoLimit(int32_t AValue) { FCore->SetUndoLimit(AValue); }
    bool AutoFormat() const { return FCore->AutoFormat(); }
    void SetAutoFormat(bool AValue) { FCore->SetAutoFormat(AValue); }
    bool AutoEmoticons() const { return FCore->AutoEmoticons(); }
    void SetAutoEmoticons(bool AValue) { FCore->SetAutoEmoticons(AValue); }
    bool AutoInline() const { return FCore->AutoInline(); }
    void SetAutoInline(bool AValue) { FCore->SetAutoInline(AValue); }
    bool AutoFields() const { return FCore->AutoFields(); }
    void SetAutoFields(bool AValue) { FCore->SetAutoFields(AValue); }
    // Markdown handed to the editor (SetMarkdown, LoadFromFile, AppendMarkdown,
    // InsertMarkdown, InsertMarkdownFile, pasted Markdown) is also read with what
    // Markdown written elsewhere uses and the editor never writes: setext headings,
    // indented code and reference links. Off by default: then only the editor's own
    // Markdown is read.
    bool ForeignMarkdown() const { return FCore->ForeignMarkdown(); }
    void SetForeignMarkdown(bool AValue) { FCore->SetForeignMarkdown(AValue); }
    // The Markdown getter, SaveToFile and the toolbar's save keep the source text of
    // every block unchanged since SetMarkdown or LoadFromFile (its line breaks,
    // markers, blank lines, CR LF, byte-order mark), so that saving changes only the
    // lines of what was edited. Off by default: Markdown is the normalised text.
    // Applies to the text set or loaded after switching it on.
    bool KeepSourceFormatting() const { return FKeepSourceFormatting; }
    void SetKeepSourceFormatting(bool AValue);
    bool ParagraphAlign() const { return FCore->ParagraphAlign(); }
    void SetParagraphAlign(bool AValue);
    bool OutlineNumbers() const { return FOutlineNumbers; }
    void SetOutlineNumbers(bool AValue);
    bool DecimalAlign() const { return FDecimalAlign; }
    void SetDecimalAlign(bool AValue);
    char DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(char AValue);
    bool PasteHtml() const { return FPasteHtml; }
    void SetPasteHtml(bool AValue) { FPasteHtml = AValue; }
    bool PastePlainAsMarkdown() const { return FPastePlainAsMarkdown; }
    void SetPastePlainAsMarkdown(bool AValue) { FPastePlainAsMarkdown = AValue; }
    // A reading column: at most this many em of text, centred between wide side
    // margins in wide windows; 0 (the default) uses the whole width.
    int32_t MaxTextWidth() const { return FMaxTextWidth; }
    void SetMaxTextWidth(int32_t AValue);
    bool ImageResize() const { return FImageResize; }
    void SetImageResize(bool AValue);
    // Not owned; the binding ends by itself when the host destroys the component.
    TZTSnippetsComponent* Snippets() const { return FSnippets; }
    void SetSnippets(TZTSnippetsComponent* AValue);
    bool EmojiSuggest() const { return FEmojiSuggest; }
    void SetEmojiSuggest(bool AValue) { FEmojiSuggest = AValue; }
    bool CommandList() const { return FCommandList; }
    void SetCommandList(bool AValue) { FCommandList = AValue; }
    int32_t EmojiFrameMs() const { return FImages->Emoji().FrameMs(); }
    void SetEmojiFrameMs(int32_t AValue);
    bool CodeCopyButton() const { return FCodeCopyButton; }
    void SetCodeCopyButton(bool AValue);
    bool ContextMenu() const { return FContextMenu; }
    void SetContextMenu(bool AValue) { FContextMenu = AValue; }
    bool MiniToolbar() const { return FMiniToolbar; }
    void SetMiniToolbar(bool AValue) { FMiniToolbar = AValue; }
    bool KeyHelp() const { return FKeyHelp; }
    void SetKeyHelp(bool AValue) { FKeyHelp = AValue; }
    bool StandardMarkdownOnly() const { return FCore->StandardOnly(); }
    void SetStandardMarkdownOnly(bool AValue);
    void SetOnLoadImage(TZTLoadImageEvent AValue);
    const std::string& EmojiPath() const { return FImages->Emoji().Path(); }
    void SetEmojiPath(const std::string& AValue);
    bool EmojiImages() const { return FImages->Emoji().UseImages(); }
    void SetEmojiImages(bool AValue);
    bool EmojiResource() const { return FImages->Emoji().UseResource(); }
    void SetEmojiResource(bool AValue);
    std::string EmojiFontName() const { return FImages->Emoji().FontName(); }
    void SetEmojiFontName(const std::string& AValue);
    TZTEmojiSet& EmojiSet() { return FImages->Emoji(); }
    // Spell checking while typing (on by default): wrong words get a red wavy line and
    // their context menu offers corrections. SpellLanguage names the dictionary
    // ("de_DE", "en_US"); the default is German when its dictionary is installed, else
    // "" (no checking).
    bool SpellCheck() const;
    void SetSpellCheck(bool AValue);
    const std::string& SpellLanguage() const;
    void SetSpellLanguage(const std::string& AValue);
    TZTSpelling& Spelling() { return *FSpelling; }

    // ---- Events ----
    TZTNotifyEvent OnChange;
    TZTNotifyEvent OnSelectionChange;
    TZTLinkClickEvent OnLinkClick;
    TZTResolveFieldEvent OnResolveField;
    TZTCodeCopyEvent OnCodeCopy;
    TZTQueryLinkEvent OnQueryLink;
    TZTQueryImageEvent OnQueryImage;
    TZTQueryImageSizeEvent OnQueryImageSize;
    TZTQueryTableEvent OnQueryTable;
    TZTQueryFieldEvent OnQueryField;
    TZTQueryGapEvent OnQueryGap;
    TZTContextMenuEvent OnContextMenu;
    TZTExpandPlaceholderEvent OnExpandPlaceholder;
    // Answers the recovery offer instead of the question "Wiederherstellen?".
    TZTQueryRecoveryEvent OnQueryRecovery;
    // A journal could not be written (once, until a write succeeds again); without a
    // handler the message is shown through the dialog service.
    TZTRecoveryErrorEvent OnRecoveryError;

    // ---- Undo and selection ----
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !FReadOnly && FCore->CanUndo(); }
    bool CanRedo() const { return !FReadOnly && FCore->CanRedo(); }
    void ClearUndo() { FCore->ClearUndo(); }
    void SelectAll();
    bool HasSelection() const { return FCore->HasSelection(); }
    std::string SelectedText() const { return FCore->SelectedPlainText(); }
    std::string SelectedMarkdown() const;
    // One formatted block gives inline HTML only, so that it pastes into running text.
    std::string SelectedHtml() const;
    // The stored size of the image the selection covers exactly (0: automatic).
    bool SelectedImageSize(int32_t& AWidth, int32_t& AHeight) const;

    // ---- Formatting and insertion (false and nothing happens while Locked) ----
    bool ToggleStyle(TZTInlineStyle AStyle);
    bool SetBlockFormat(TZTBlockFormat AFormat);
    bool ToggleBlockFormat(TZTBlockFormat AFormat);
    bool InsertTableRow(bool ABelow);
    bool DeleteTableRow();
    bool InsertTableColumn(bool ARight);
    bool DeleteTableColumn();
    bool SetColumnAlign(TZTAlign AAlign);
    bool SetBlockAlign(TZTAlign AAlign);
    bool ToggleBlockAlign(TZTAlign AAlign);
    bool SetLink(const std::string& AUrl);
    bool InsertLink(const std::string& AUrl, const std::string& AText);
    bool InsertImage(const std::string& AUrl, const std::string& AAlt);
    bool InsertTable(int32_t ARows, int32_t ACols);
    bool SetImageSize(int32_t AWidth, int32_t AHeight);
    bool InsertField(const std::string& AName);
    bool InsertGap(const std::string& AName, bool ARequired, const std::string& AValue);
    bool InsertMarkdown(const std::string& AMarkdown);
    // False also when the file cannot be read.
    bool InsertMarkdownFile(const std::string& AFileName);
    bool InsertEmoji(const std::string& AEmoji);
    // The emoji of a short code such as "smile"; false for an unknown one.
    bool InsertEmojiByName(const std::string& AName);
    bool FreezeFields(bool AIncludeGaps);
    // The snippet's text with its placeholders filled in, empty without such a snippet.
    std::string ExpandSnippet(const std::string& AKuerzel);
    bool InsertSnippet(const std::string& AKuerzel);
    // Fields show their values afresh (date, time, host values).
    void RefreshFields();

    // ---- Commands ----
    // Runs a command by its name; false for an unknown name.
    bool ExecCommand(const std::string& AName);
    bool IsCommand(const TZTSnippetItem* AItem) const;
    // The snippet list has something to show.
    bool HasListEntries() const;
    // What the snippet list offers for a typed prefix: the host's snippets first, then
    // (with CommandList) the commands that apply at the caret.
    std::vector<TZTSnippetItem*> ListFilter(std::string_view APrefix, bool AIncludeText) const;

    // ---- Dialogs: each asks its OnQuery… event when assigned, else the dialog service;
    // true when the document changed ----
    bool ExecLink();
    bool ExecImage();
    // The selected picture's size; also a double click on a picture.
    bool ExecImageSize();
    bool ExecTable();
    bool ExecField();
    bool ExecGap();
    // The address of a picture file relative to ImageBasePath ("a/b%20c.png"); false when
    // the file lies outside that folder or no folder is set.
    bool ImageUrlForFile(const std::string& AFileName, std::string& AUrl) const;

    // ---- Queries ----
    bool HasStyle(TZTInlineStyle AStyle) const { return FCore->HasStyle(AStyle); }
    TZTBlockFormat CurrentBlockFormat() const { return FCore->CurrentBlockFormat(); }
    bool CanFormatBlock() const { return FCore->CanFormatBlock(); }
    bool CaretInTable() const { return FCore->CaretInTable(); }
    TZTAlign CurrentBlockAlign() const { return FCore->CurrentBlockAlign(); }
    std::string CurrentLinkUrl() const { return FCore->CurrentLinkUrl(); }
    bool CanAlignBlock() const { return !Locked() && FCore->CanAlignBlock(); }
    // The alignment of the caret's table column (maNone outside a table).
    TZTAlign TableColumnAlign() const { return FCore->TableColumnAlign(); }

    // ---- Clipboard: the selection as HTML, plain text and the editor's own Markdown;
    // a paste prefers the editor's flavour, then HTML (with PasteHtml), then text ----
    bool CopyToClipboard();
    // Deletes only what the clipboard took.
    bool CutToClipboard();
    bool PasteFromClipboard();
    bool PasteAsPlainText();
    bool CanPaste() const;

    // ---- Popup panels (created on first use; they never take the focus) ----
    // Each opens next to the caret and closes the others; false when nothing opened.
    bool ShowSnippetList();
    bool ShowEmojiPicker();
    bool ShowKeyHelp();
    // The format bar over the selection, as after a mouse selection.
    void ShowMiniBar();
    void ClosePopups();
    bool SnippetListVisible() const;
    bool EmojiPickerVisible() const;
    bool EmojiSuggestVisible() const;
    bool MiniBarVisible() const;
    bool KeyHelpVisible() const;
    // The panels themselves, nullptr until first shown.
    TZTSnippetPopup* SnippetPopup() const { return FSnippetPopup; }
    TZTEmojiPopup* EmojiPopup() const { return FEmojiPopup; }
    TZTEmojiSuggestPopup* EmojiSuggestPopup() const { return FSugPopup; }
    TZTMiniBar* MiniBar() const { return FMiniBar; }
    TZTKeyHelpPopup* KeyHelpPopup() const { return FKeyHelpPopup; }

    // ---- Gaps (these work while in form mode, only ReadOnly refuses) ----
    // Open the next or previous gap with its value selected; false when there is none.
    bool GapNext();
    bool GapPrevious();
    // Opens gap number AIndex (document order) with its value selected and takes the focus.
    bool FocusGap(int32_t AIndex);
    // The first empty required gap, else the first empty gap; false when all have values.
    bool FocusFirstEmptyGap();
    // The name of the gap being edited, empty when none is.
    std::string ActiveGapName() const;
    bool GapEditing() const { return !FReadOnly && FCore->GapEditor().Active(); }
    // An input method's composition is shown (in the text or the gap being edited).
    bool Composing() const { return FLayout.Preedit().Active(); }
    // A part of the edited gap's value is selected.
    bool GapValueSelected() const {
        return FCore->GapEditor().SelStart() < FCore->GapEditor().SelEnd();
    }
    int32_t GapCount() const { return FCore->GapCount(); }
    int32_t EmptyGapCount(bool ARequiredOnly) const { return FCore->EmptyGapCount(ARequiredOnly); }
    // Every required gap has a value.
    bool GapsComplete() const { return EmptyGapCount(true) == 0; }
    int32_t GapNames(std::vector<std::string>& AList) const { return FCore->GapNames(AList); }
    // The value of the first gap of that name, empty when there is none.
    std::string GetGapValue(const std::string& AName) const;
    // Sets every gap of that name; false when none changed.
    bool SetGapValue(const std::string& AName, const std::string& AValue);
    bool ClearGaps();
    // Empties the gap being edited, else the gap selected as an object, else the gap at
    // the caret.
    bool ClearGap();

    // ---- View ----
    bool ZoomIn() { return ChangeZoom(ZoomPercent() + 10); }
    bool ZoomOut() { return ChangeZoom(ZoomPercent() - 10); }
    void ResetZoom() { SetZoomPercent(100); }
    void AddStateListener(const void* AOwner, TZTNotifyEvent AEvent);
    void RemoveStateListener(const void* AOwner);
    TZTPos PosAt(int32_t X, int32_t Y);
    // The caret in client coordinates.
    QRect CaretRect();
    bool ResolveField(const std::string& AName, std::string& AValue);
    void SetScrollY(int32_t AValue);
    void ScrollTo(int32_t AY) { SetScrollY(AY); }
    void ScrollToEnd() { SetScrollY(MaxScroll()); }
    bool IsAtEnd();
    void UpdateLayout() { EnsureLayout(); }
    // True while blocks away from the view are still being laid out in the background.
    bool LayoutPending() const;
    // The client area: the widget without its frame.
    int32_t ClientWidth() const { return contentsRect().width(); }
    int32_t ClientHeight() const { return contentsRect().height(); }
    int32_t LineStep();
    bool ScrollBarVisible() const;

    // ---- Caret movement ----
    void MoveVertical(int ADir, bool AExtend);
    void MovePage(int ADir, bool AExtend);
    void MoveLineEdge(bool AToEnd, bool AExtend);
    // ---- Find and replace ----
    // Opens the find bar at the bottom (AReplace: with the replace field); a short
    // one-line selection becomes the search text.
    bool ShowFind(bool AReplace);
    // Select the next (previous) match of the find bar's search; false without one.
    bool FindNext();
    bool FindPrevious();
    // The search behind the find bar, for hosts that search without it.
    TZTFinder& Finder();
    TZTFindBar* FindBar() const { return FFindBar; }

    bool TabWanted(bool ABack) const;
    bool EnterWanted(bool ABack) const;

    // What assistive technology reads and hears of the control.
    TZTEditAccess& Access() { return *FAccess; }

    // The common tail of every operation: layout, caret into view, repaint, OnChange.
    void AfterOperation();
    void EnsureLayout();
    // Repaints and, when the document changed, fires OnChange and the listeners.
    void ReportChange();

protected:
    bool event(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery AQuery) const override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    QSize sizeHint() const override { return QSize(320, 160); }

    // Fires OnChange, then notifies the state listeners.
    virtual void Changed();

private:
    // SetMarkdown with a text of its own to keep: a file's text is not copied.
    void TakeMarkdown(std::string AValue);
    // Markdown() == AValue, without unpacking a kept text of another size.
    bool IsMarkdown(const std::string& AValue);
    // ---- Layout and scrolling ----
    void CoreChange(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    void CoreSelectionChange();
    // Blocks AFirst .. AFirst + AOldCount - 1 became ANewCount blocks: lay out only those.
    void QueueRelayout(int32_t AFirst, int32_t AOldCount, int32_t ANewCount);
    void InvalidateLayout();
    void RememberAnchor();
    void StylesChanged();
    void ApplyLayoutSettings();
    void BuildLayout();
    // Background layout of long documents (ztedit_backgroundlayout.cpp).
    bool WantsLazyLayout() const;
    void EnsureViewLaidOut();
    void LayOutKeepingView(const std::function<void()>& AWork);
    void BackgroundLayoutTick();
    // Layouts far from the view and the caret are dropped (ztedit_layoutrelease.cpp).
    void QueueLayoutRelease();
    void ReleaseFarLayout();
    // The screen beyond the view, in the direction the view last moved, is laid out and
    // shaped while the event loop is idle (ztedit_prepare.cpp).
    void ViewPainted();
    void PrepareNextScreen();
    void PlaceScrollBar();
    void UpdateReadingMargins();
    void PaintFrameAndMargins(QPainter& APainter);
    void UpdateScrollBar();
    void ScrollBarMoved(int AValue);
    int32_t ScrollBarWidth() const;
    int32_t MaxScroll() const;
    void EnsureCaretVisible();
    bool ChangeZoom(int32_t AValue);
    void NotifyStateListeners();
    void BuildCommands();
    void SnippetsDestroyed();
    TZTFieldResolver FieldResolver();
    template <class TOperation> bool RunEdit(TOperation AOperation, bool ANotify);
    bool PasteInternal(bool AAllowRich);
    // The selection clipboard follows the selection once the event that changed it is done.
    void SchedulePrimarySelection();
    void PastePrimarySelection(const TZTPos& APos);

    // ---- Caret and painting ----
    void UpdateCaretTimer();
    void RestartBlink();
    void CaretTick();
    void RepaintCaret();
    void PaintContent(QPainter& APainter, const QRect& AClip);
    // What painting the layout into AClip of the view takes, the view at AScrollY.
    TZTPaintOptions LayoutPaintOptions(const QRect& AClip, int32_t AScrollY) const;
    void TrackAnimatedEmoji(const QRect& AClip);
    void EmojiTick();
    void EmojiSettingChanged();
    void DrawImageHandles(QPainter& APainter);
    void PlaceFindBar();
    void FindBarClosed();
    QColor ResolvedColor(TZTColor AColor) const;
    TZTColor TextColor() const;

    // ---- Keys ----
    bool HandleKey(uint16_t AKey, Qt::KeyboardModifiers AModifiers);
    bool HandleGapKey(uint16_t AKey, bool AShift, bool ACtrl);
    bool GapKeyDown(uint16_t AKey, bool AShift, bool ACtrl);
    bool GapArrowKey(int ADir, bool AShift, bool ACtrl);
    bool HandleBoundKey(uint16_t AKey, bool AShift, bool ACtrl);
    bool HandleEditKey(uint16_t AKey, bool AShift, bool ACtrl);
    bool HandleZoomKey(uint16_t AKey, bool ACtrl);
    bool KeyTableApplies(uint16_t AKey, Qt::KeyboardModifiers AModifiers) const;
    bool KeyHelpKey(uint16_t AKey, Qt::KeyboardModifiers AModifiers) const;
    void TypeText(const QString& AText);
    // Typed text goes somewhere: the document, or the value of the gap being edited.
    bool TypingAllowed() const { return !Locked() || GapEditing(); }

    // ---- Input methods (ztedit_ime.cpp) ----
    void CommitComposed(const QInputMethodEvent& AEvent);
    void SelectFromInputMethod(const QInputMethodEvent& AEvent);
    // Shows a composition (an inactive one: none) and relays out the blocks concerned.
    void ShowComposition(const TZTPreedit& APreedit);
    // Asks the input method to commit (a click, a key, scrolling, leaving the
    // control) and drops what it leaves shown.
    void FinishComposition();
    // Drops the composition and resets the input method: the document changed under it.
    void CancelComposition();
    void CompositionFollowsCaret();
    bool PreeditCaretRect(QRect& ARect);
    bool CaretHidden() const;
    // The value of the gap being edited as shown, with the composition inside.
    int32_t GapShownLength() const;
    std::string GapShownValue() const;
    int32_t GapShownIndex(int32_t AIndex) const;
    int32_t GapShownCaret() const;
    void DrawGapPreedit(QPainter& APainter);
    QVariant SurroundingQuery(Qt::InputMethodQuery AQuery) const;
    QRect InputCaretRect();
    QRect InputAnchorRect();

    // ---- In-place gap editing ----
    bool ActivateGap(const TZTPos& P, bool ASelectAll, int32_t ACaretIndex);
    void DeactivateGap();
    // Outside form mode and with AReselect, the chip ends up selected as one object.
    void LeaveGap(bool AReselect);
    void GapMove(int32_t AIndex, bool AExtend);
    bool GapGoto(bool ABack);
    // True when the clipboard took the selected part, or the pasted text went in.
    bool GapCopy(bool ACut);
    bool GapPaste();
    bool SelectedGapPos(TZTPos& P) const;
    bool GapAtPoint(QPoint APoint, TZTPos& P);
    // The gap caret's rectangle in client coordinates; false when it has none.
    bool GapCaretRect(QRect& ARect);
    static bool FocusBetweenControls(Qt::FocusReason AReason);
    void EnterFormGap(Qt::FocusReason AReason);
    void DrawGapOverlay(QPainter& APainter);

    // ---- Code-block copy button ----
    int32_t CodeBlockAt(QPoint APoint);
    std::string CodeButtonLabel(int32_t ABlock);
    QFont CodeButtonFont() const;
    int32_t CodeIconSize() const;
    bool CodeButtonRect(int32_t ABlock, QRect& ARect);
    void UpdateCodeHover(QPoint APoint);
    void ResetCodeCopy();
    bool CodeCopyClick(int32_t ABlock);
    bool ClickOnCodeButton(QPoint APoint);
    void FlashTick();
    void DrawCodeButton(QPainter& APainter);

    // ---- Popup panels ----
    template <class TPanel> TPanel* Panel(TPanel*& APanel);
    QFont PopupFont() const;
    void OpenPopup(TZTPopupBase& APanel, const QRect& AClientRect);
    void RegainFocus();
    bool AnyPopupOpen() const;
    bool PopupsTakeKey(int AQtKey, uint16_t AKey, Qt::KeyboardModifiers AModifiers);
    bool PopupsTakeWheel(int ADelta);
    void ViewScrolled();
    void PopupsFollowSelection();
    std::string WordBeforeCaret(const TZTPos& AStart) const;
    bool SelectTypedWord(const TZTPos& AStart);
    void UpdateSnippetList();
    void SnippetPicked(TZTSnippetItem* AItem);
    std::string SnippetPreview(TZTSnippetItem* AItem);
    bool EmojiSuggestApplies(std::string& AToken) const;
    void UpdateEmojiSuggest();
    void UpdateMiniBarState();
    void MiniBarButton(const std::string& AID);

    // ---- Context menu and dialogs ----
    void BuildContextMenu();
    void MenuClick(const QObject* ASender);
    bool ChooseImage(std::string& AUrl, std::string& AAlt);
    TZTRecoveryAction AskRecovery(const TZTRecoveryOffer& AOffer);
    void ShowRecovered(const TZTRecoveryOffer& AOffer);
    void RecoveryFailed(const std::string& AMessage);

    // ---- Mouse ----
    void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, QPoint APoint,
                   int ACount);
    bool ClickOnChip(const TZTPos& P, QPoint APoint, bool ADouble);
    bool ClickOnImage(QPoint APoint, int ACount);
    void UpdateCursor(bool AOverLink);
    bool SelectedImageRect(TZTRect& ARect, TZTRun*& ARun);
    QRect ImageHandleRect(const TZTRect& ARect, int AHandle) const;
    int ImageHandleAt(QPoint APoint);
    void ApplyImageDrag(QPoint APoint, bool AFree);
    void EndImageDrag();
    QPoint ClientPoint(const QPointF& AWidgetPoint) const;

    TZTDocument FDoc;
    TZTLayout FLayout;
    TZTStyles FStyles;
    std::unique_ptr<TZTImageCache> FImages;
    std::unique_ptr<TZTCanvasMetrics> FMetrics;
    std::unique_ptr<TZTEditCore> FCore;
    QScrollBar* FScrollBar = nullptr;
    QTimer* FCaretTimer = nullptr;
    QTimer* FEmojiTimer = nullptr;
    QTimer* FPrimaryTimer = nullptr;
    QTimer* FFlashTimer = nullptr;
    QTimer* FLayoutTimer = nullptr;
    bool FReleaseQueued = false;
    QTimer* FPrepareTimer = nullptr;
    int32_t FPaintedScrollY = 0;
    int32_t FTravel = 0; // -1 up, 1 down
    // Client rectangles of animated emoji that the emoji timer repaints.
    std::vector<QRect> FAnimRects;
    QImage FBackBuffer;
    int32_t FScrollY = 0;
    bool FFollowEnd = false;
    bool FCaretOn = true;
    std::string FMarkdown;
    // The text last set, packed on a worker, until Markdown() asks for it or the first
    // change makes it stale.
    TZTKeptText FKeptMarkdown;
    bool FZTDirty = false;
    bool FChangePending = false;
    int32_t FGoalX = -1;
    bool FKeepGoal = false;
    bool FSelecting = false;
    bool FMoved = false;
    QPoint FDownPt;
    TZTClickCounter FClicks;
    bool FReadOnly = false;
    bool FFormMode = false;
    std::string FFormActionUrl;
    std::string FFormSubmitCaption = "Absenden";
    std::string FPdfTitle;
    std::string FPdfAuthor;
    bool FPdfPageNumbers = false;
    int32_t FPdfFontSize = 11;
    // The layout: valid as a whole, or valid but for the block range the core
    // reported since (FPendFirst .. FPendFirst + FPendOld - 1 became FPendNew blocks).
    bool FLayoutValid = false;
    bool FRangePending = false;
    int32_t FPendFirst = 0;
    int32_t FPendOld = 0;
    int32_t FPendNew = 0;
    bool FSettingBar = false;
    int32_t FAnchorBlock = -1;
    int32_t FAnchorOffset = 0;
    std::string FDownUrl;
    std::string FHoverUrl;
    bool FOutlineNumbers = true;
    bool FPasteHtml = true;
    bool FKeepSourceFormatting = false;
    std::unique_ptr<TZTSourceMap> FSource; // the text last set, while sources are kept
    TZTSourceMap* SourceToRecord();
    std::string WriteMarkdown() const;
    bool FPastePlainAsMarkdown = false;
    TZTColorScheme FColorScheme = mcsLight;
    TZTColor FColor = clWindow;
    TZTColor FFontColor = clDefault;
    bool FZoomWheel = true;
    bool FImageResize = true;
    int32_t FMaxTextWidth = 0;
    bool FDragOn = false;
    int FDragHandle = -1;
    QPoint FDragStart;
    TZTRect FDragRect;
    TZTRun* FDragRun = nullptr;
    int32_t FDragBlock = -1;
    int32_t FDragW = 0;
    int32_t FDragH = 0;
    QPointer<TZTSnippetsComponent> FSnippets;
    bool FEmojiSuggest = true;
    bool FCommandList = false;
    TZTSnippets FCommands;
    bool FContextMenu = true;
    QMenu* FMenu = nullptr;
    bool FMiniToolbar = true;
    bool FKeyHelp = true;
    bool FCodeCopyButton = true;
    int32_t FCodeHover = -1;
    bool FCodeHot = false;
    TZTCodeCopySequence FCodeCopy;
    int32_t FFlashBlock = -1;
    int32_t FFlashFrom = 0;
    int32_t FFlashTo = 0;
    bool FDecimalAlign = true;
    char FDecimalSeparator = ',';
    std::vector<TZTStateListener> FListeners;
    TZTSnippetPopup* FSnippetPopup = nullptr;
    TZTEmojiPopup* FEmojiPopup = nullptr;
    TZTEmojiSuggestPopup* FSugPopup = nullptr;
    TZTMiniBar* FMiniBar = nullptr;
    TZTKeyHelpPopup* FKeyHelpPopup = nullptr;
    // Where the word the snippet list replaces begins; whether the list searches texts.
    TZTPos FSnipStart{-1, 0, 0};
    bool FSnipText = false;
    // The ":" of the token the suggestions replace; set while typed text goes in.
    TZTPos FSugStart{-1, 0, 0};
    bool FSugTyped = false;
    // A panel was clicked: the focus change that may follow keeps the panels open.
    bool FPopupMouse = false;
    // The view scrolls to show the caret: panels at the caret follow instead of closing.
    bool FFollowingCaret = false;
    std::unique_ptr<TZTFinder> FFinder;
    std::unique_ptr<TZTSpelling> FSpelling;
    TZTFindBar* FFindBar = nullptr;
    std::unique_ptr<TZTEditAccess> FAccess;
    // It follows FDoc: declared last, so that it goes first.
    std::unique_ptr<TZTRecovery> FRecovery;
};
