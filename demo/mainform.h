#pragma once
// The demo's main window: a panel with the picture buttons, the toolbar with the file
// commands, and the editor showing the start text.
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TZTEdit;
class TZTSnippetsComponent;
class TZTToolbar;

class TFormMain : public QWidget {
    Q_OBJECT

public:
    explicit TFormMain(QWidget* AParent = nullptr);
    ~TFormMain() override;

    QPushButton* ButtonImage = nullptr;
    QPushButton* ButtonSize = nullptr;
    QCheckBox* CheckResize = nullptr;
    TZTEdit* Editor = nullptr;
    QLabel* LabelPath = nullptr;
    QFrame* PanelTop = nullptr;
    TZTToolbar* Toolbar = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void FormCreate();
    void CreateShortcuts();
    void EditorState();
    void UpdateCaption();

    QTimer* FCaptionTimer = nullptr;
    TZTSnippetsComponent* FSnippets = nullptr;
    bool FDark = false;
};
