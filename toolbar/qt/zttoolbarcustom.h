#pragma once
// The modal dialog "Symbolleiste anpassen": tick the buttons to show, reorder them,
// insert and remove separators, pick the icon size and the wrapping, reset, and save
// the arrangement to or load it from a file. It edits a copy of the toolbar's layout
// and hands it over in one step on OK.
#include <string>

#include <QDialog>

#include "toolbar/zttoolbar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TZTToolbar;

// "────────  Trenner  ────────", the list's line for a separator.
extern const char* const ZT_TOOLBAR_SEPARATOR_CAPTION;

class TZTToolbarCustomForm : public QDialog {
    Q_OBJECT

public:
    explicit TZTToolbarCustomForm(QWidget* AParent = nullptr);

    void LoadFrom(TZTToolbar* AToolbar);
    void ApplyTo(TZTToolbar* AToolbar) const;
    std::string LayoutText() const;
    void SetLayoutText(const std::string& AText);
    const TZTOrderList& Keys() const { return FKeys; }
    TZTToolbarButtons VisibleSet() const { return FVisible; }
    bool MoveSelected(int ADelta);
    bool AddSeparator();
    bool RemoveSeparator();

    QListWidget* ListButtons = nullptr;
    QPushButton* ButtonUp = nullptr;
    QPushButton* ButtonDown = nullptr;
    QPushButton* ButtonAddSep = nullptr;
    QPushButton* ButtonDelSep = nullptr;
    QPushButton* ButtonReset = nullptr;
    QComboBox* ComboSize = nullptr;
    QCheckBox* CheckWrap = nullptr;
    QPushButton* ButtonSaveFile = nullptr;
    QPushButton* ButtonLoadFile = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void Rebuild(int ASelect);
    void UpdateButtons();
    bool SeparatorAt(int AIndex) const;
    TZTToolbarIconSize SelectedSize() const;
    void ListButtonsClickCheck(int ARow);
    void ButtonResetClick();
    void ButtonSaveFileClick();
    void ButtonLoadFileClick();

    TZTToolbar* FToolbar = nullptr;
    TZTOrderList FKeys;
    TZTToolbarButtons FVisible;
    bool FRebuilding = false;
};

// Runs the dialog for the toolbar; true when the user confirmed and the layout was applied.
bool ZTCustomizeToolbar(TZTToolbar* AToolbar);
