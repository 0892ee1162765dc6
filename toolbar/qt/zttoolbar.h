#pragma once
// TZTToolbar: a ready-made command strip for one editor. It holds an icon button for
// every command and the paragraph-format list, follows the editor's state (enabled
// and pressed buttons), arranges its buttons from an order list onto one or more
// rows, and carries the file commands of a host without a menu: new, open, save,
// save as, insert file, the exports and the form check, with the document's file
// name and its changed state.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QFrame>
#include <QPoint>
#include <QPointer>

#include "export/ztpdfmode.h"
#include "toolbar/zttoolbar.h"

class QComboBox;
class QMenu;
class QToolButton;
class TZTEdit;
class TZTToolbar;

using TZTToolbarClickEvent =
    std::function<void(TZTToolbar& ASender, TZTToolbarButton AButton, bool& AHandled)>;
using TZTToolbarFileEvent = std::function<void(TZTToolbar& ASender, const std::string& AFileName)>;
using TZTToolbarNotifyEvent = std::function<void(TZTToolbar& ASender)>;

// "Markdown (*.md;*.markdown)|*.md;*.markdown|Textdateien (*.txt)|*.txt|Alle Dateien|*.*"
extern const char* const ZT_TOOLBAR_DEFAULT_FILE_FILTER;

class TZTToolbar : public QFrame {
    Q_OBJECT

public:
    // Padding around an icon, gap after each control, width of a separator slot, left
    // start and right reserve, vertical padding per side.
    static constexpr int BTNPAD = 4, BTNGAP = 2, GROUPGAP = 12, EDGEX = 6, EDGEY = 2;

    explicit TZTToolbar(QWidget* AParent = nullptr);
    ~TZTToolbar() override;

    // ---- Properties ----
    TZTEdit* Editor() const;
    void SetEditor(TZTEdit* AValue);
    const TZTOrderList& ButtonOrder() const { return FOrder; }
    void SetButtonOrder(const TZTOrderList& AValue);
    TZTToolbarPreset Preset() const { return ZTToolbarPresetOf(FOrder); }
    void SetPreset(TZTToolbarPreset AValue);
    TZTToolbarIconSize IconSize() const { return FIconSize; }
    void SetIconSize(TZTToolbarIconSize AValue);
    bool AutoWrap() const { return FAutoWrap; }
    void SetAutoWrap(bool AValue);
    bool Customizable() const { return FCustomizable; }
    void SetCustomizable(bool AValue) { FCustomizable = AValue; }
    bool ConfirmDiscard() const { return FConfirmDiscard; }
    void SetConfirmDiscard(bool AValue) { FConfirmDiscard = AValue; }
    const std::string& FileFilter() const { return FFileFilter; }
    void SetFileFilter(const std::string& AValue) { FFileFilter = AValue; }
    // The visible buttons as configured (the standard-only mode does not change them).
    TZTToolbarButtons VisibleButtons() const;
    void SetVisibleButtons(TZTToolbarButtons AValue);
    // The full key list of the order, every button once.
    TZTOrderList FullOrder() const;

    QComboBox* BlockCombo() const { return FCombo; }
    // The control of a button: its tool button, or the list for tbBlockFormat.
    QWidget* ButtonControl(TZTToolbarButton AButton) const;
    const std::string& FileName() const { return FFileName; }
    int Rows() const { return FRows; }
    int RowHeight() const { return FRowHeight; }
    int IconPixels() const { return FIconPx; }
    // Separator lines: x = pixel column, y = row.
    const std::vector<QPoint>& Separators() const { return FSeps; }

    // ---- Layout text ----
    std::string GetLayoutText() const;
    void SetLayoutText(const std::string& AValue);
    std::string DefaultLayoutText() const;
    void ResetLayout() { SetLayoutText(DefaultLayoutText()); }
    // The current layout becomes the one a reset returns to.
    void StoreDefaultLayout() { FDefaultLayout = GetLayoutText(); }
    bool SaveLayoutToFile(const std::string& AFileName) const;
    bool LoadLayoutFromFile(const std::string& AFileName);

    // ---- Commands ----
    void UpdateState();
    void ArrangeButtons();
    bool ExecCustomize();
    // Runs what a click on the button does (also without the button being shown).
    void Click(TZTToolbarButton AButton);

    // ---- Files and forms ----
    // The editor's text differs from the text last opened, saved or created.
    bool Modified() const;
    // The editor's text as it is now counts as unchanged (a host's start text).
    void ClearModified();
    void NewDocument(bool AConfirm);
    bool OpenFile(const std::string& AFileName);
    bool SaveFile(const std::string& AFileName);
    bool InsertFile(const std::string& AFileName);
    bool SaveHtmlFile(const std::string& AFileName);
    bool SavePdfFile(const std::string& AFileName, TZTPdfMode AMode);
    bool SaveHtmlFormFile(const std::string& AFileName, bool ASubmit);
    bool SaveFilledMarkdownFile(const std::string& AFileName);
    bool SaveTextFile(const std::string& AFileName);
    bool ExecOpen();
    // Opens a named file as ExecOpen does after its dialog, saying so when that fails.
    bool ExecOpenFile(const std::string& AFileName);
    bool ExecInsertFile();
    bool ExecSave();
    bool ExecSaveAs();
    bool ExecExportHtml();
    bool ExecExportMarkdown();
    bool ExecExportText();
    bool ExecGapCheck(bool AShowMessage);
    bool AskDiscard();
    bool AskSaveFile(const std::string& ATitle, const std::string& AFilter,
                     const std::string& ADefaultExt, const std::string& ASuffix,
                     std::string& AFileName);

    // ---- Events ----
    TZTToolbarClickEvent OnButtonClick;
    TZTToolbarFileEvent OnFileOpened;
    TZTToolbarFileEvent OnFileSaved;
    TZTToolbarNotifyEvent OnLayoutChanged;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    QSize sizeHint() const override { return QSize(640, 40); }

private:
    enum TReadResult : uint8_t { rrRead, rrDeclined, rrFailed };

    void CreateControls();
    void SpeedClick(TZTToolbarButton AButton);
    void ComboChange(int AIndex);
    void EditorState();
    void EditorDestroyed();
    void OrderChanged();
    void LayoutChanged();
    void FocusEditor();
    void UpdateGlyphs();
    void UpdateZoomHints(int AZoom);
    void ApplyScheme();
    int EffectiveIconPx() const;
    int ButtonWidth(const std::string& ACaption) const;
    void ReleaseHeight();
    // The full key list and the visible set of ButtonOrder.
    void CurrentLayout(TZTOrderList& AKeys, TZTToolbarButtons& AVisible) const;
    // Reads a file for the editor; a file that is not UTF-8 text is converted only
    // when the user agrees.
    TReadResult ReadDocumentFile(const std::string& AFileName, std::string& AText);
    TReadResult OpenDocument(const std::string& AFileName);
    bool WriteExport(const std::string& AFileName, const std::function<std::string()>& AText);
    // Shows "Die Datei … konnte nicht <AVerb> werden." when AOk is false.
    bool Reported(bool AOk, const std::string& AFileName, const char* AVerb);

    QPointer<TZTEdit> FEditor;
    TZTOrderList FOrder;
    std::array<QToolButton*, ZT_TOOLBAR_BUTTON_COUNT> FSpeed{};
    QComboBox* FCombo = nullptr;
    QMenu* FMenu = nullptr;
    bool FUpdating = false;
    bool FArranging = false;
    TZTToolbarIconSize FIconSize = tisAuto;
    int FIconPx = 24;
    bool FAutoWrap = true;
    bool FCustomizable = true;
    std::string FDefaultLayout;
    bool FArrangedStd = false;
    bool FArrangedDark = false;
    std::string FFileName;
    std::string FBaseline;
    std::string FFileFilter;
    bool FConfirmDiscard = true;
    std::vector<QPoint> FSeps;
    int FRows = 1;
    int FRowHeight = 36;
};
