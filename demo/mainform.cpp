#include "mainform.h"

#include <functional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "control/ztedit.h"
#include "control/ztschemepalette.h"
#include "control/ztsnippetscomponent.h"
#include "model/ztaddress.h"
#include "toolbar/qt/zttoolbar.h"

namespace {

const char* const CStartText = "# Images\r\n\r\n![A landscape|240](sample.png)\r\n\r\nClick the "
                               "image and drag a handle. Shift = free aspect ratio. Double-click "
                               "asks for the size.";

} // namespace

TFormMain::TFormMain(QWidget* AParent) : QWidget(AParent) {
    resize(1100, 520);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    PanelTop = new QFrame(this);
    PanelTop->setFixedHeight(38);
    ButtonImage = new QPushButton(QStringLiteral("Insert image ..."), PanelTop);
    ButtonImage->setGeometry(8, 5, 120, 27);
    ButtonSize = new QPushButton(QStringLiteral("Image size ..."), PanelTop);
    ButtonSize->setGeometry(134, 5, 120, 27);
    CheckResize = new QCheckBox(QStringLiteral("ImageResize"), PanelTop);
    CheckResize->setGeometry(266, 10, 100, 19);
    CheckResize->setChecked(true);
    LabelPath = new QLabel(QStringLiteral("ImageBasePath"), PanelTop);
    LabelPath->setGeometry(380, 11, 100, 15);

    Toolbar = new TZTToolbar(this);
    Toolbar->setToolTipDuration(-1);
    Editor = new TZTEdit(this);
    Editor->setCursor(Qt::IBeamCursor);
    Toolbar->SetEditor(Editor);
    // A few snippets and the command list, so that Ctrl+Space has something to offer.
    FSnippets = new TZTSnippetsComponent(this);
    FSnippets->Add("mfg", "Mit freundlichen Grüßen\n\n{ich}", "Grußformel am Briefende");
    FSnippets->Add("anrede", "{gruss} {name},", "Anrede mit Tageszeit-Gruß");
    Editor->SetSnippets(FSnippets);
    Editor->SetCommandList(true);
    // The standard buttons, the HTML export and the view switches (dark scheme,
    // read-only, form mode); a reset of the toolbar returns here.
    Toolbar->SetVisibleButtons(ZT_STANDARD_TOOLBAR_BUTTONS +
                               TZTToolbarButtons{tbExportHtml, tbDarkMode, tbReadOnly, tbFormMode});
    Toolbar->StoreDefaultLayout();

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(PanelTop);
    Layout->addWidget(Toolbar);
    Layout->addWidget(Editor, 1);

    connect(ButtonImage, &QPushButton::clicked, this, [this] { Editor->ExecImage(); });
    connect(ButtonSize, &QPushButton::clicked, this, [this] { Editor->ExecImageSize(); });
    connect(CheckResize, &QCheckBox::toggled, this,
            [this](bool AChecked) { Editor->SetImageResize(AChecked); });
    FCaptionTimer = new QTimer(this);
    FCaptionTimer->setSingleShot(true);
    FCaptionTimer->setInterval(150);
    connect(FCaptionTimer, &QTimer::timeout, this, [this] { UpdateCaption(); });
    CreateShortcuts();
    FormCreate();
}

// The editor outlives this part of the window (QWidget deletes its children later)
// and still reports state changes while it goes: they must not reach the form.
TFormMain::~TFormMain() {
    Editor->RemoveStateListener(this);
}

void TFormMain::FormCreate() {
    const QString Shared =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Shared"));
    Editor->SetImageBasePath(Shared.toStdString());
    LabelPath->setText(QStringLiteral("ImageBasePath: ") +
                       QString::fromStdString(Editor->ImageBasePath()));
    LabelPath->adjustSize();
    Editor->SetForeignMarkdown(true);      // files opened here may come from anywhere
    Editor->SetKeepSourceFormatting(true); // and saving them changes only what was edited
    Editor->SetMarkdown(CStartText);
    // A reading layout: a column of at most 46 em and room above headings.
    Editor->SetMaxTextWidth(46);
    Editor->Styles().SetHeadingSpacing(16);
    Toolbar->ClearModified();
    // The editor opens nothing itself; only addresses safe to hand on are opened.
    Editor->OnLinkClick = [](TZTEdit&, const std::string& AUrl, bool& AHandled) {
        const std::string Safe = ZTSafeLinkUrl(AUrl);
        if (Safe.empty()) return;
        QDesktopServices::openUrl(QUrl(QString::fromStdString(Safe)));
        AHandled = true;
    };
    Editor->AddStateListener(this, [this](TZTEdit&) { EditorState(); });
    Toolbar->OnFileOpened = [this](TZTToolbar&, const std::string&) { UpdateCaption(); };
    Toolbar->OnFileSaved = [this](TZTToolbar&, const std::string&) { UpdateCaption(); };
    UpdateCaption();
    Editor->setFocus();
}

// The window's keys for the file commands; they work while the editor has the focus.
void TFormMain::CreateShortcuts() {
    const std::pair<QKeySequence, std::function<void()>> Keys[] = {
        {QKeySequence::New, [this] { Toolbar->NewDocument(true); }},
        {QKeySequence::Open, [this] { Toolbar->ExecOpen(); }},
        {QKeySequence::Save, [this] { Toolbar->ExecSave(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { Toolbar->ExecSaveAs(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }},
    };
    for (const auto& [Key, Action] : Keys) {
        auto* Shortcut = new QShortcut(Key, this);
        Shortcut->setContext(Qt::WindowShortcut);
        connect(Shortcut, &QShortcut::activated, this, Action);
    }
}

// The caption follows the changed state; the whole window follows the colour scheme.
void TFormMain::EditorState() {
    FCaptionTimer->start();
    const bool Dark = Editor->ColorScheme() == mcsDark;
    if (Dark == FDark) return;
    FDark = Dark;
    QApplication::setPalette(ZTSchemePalette(Editor->ColorScheme()));
}

void TFormMain::UpdateCaption() {
    const std::string& File = Toolbar->FileName();
    const QString Name = File.empty() ? QStringLiteral("Unbenannt")
                                      : QDir::toNativeSeparators(QString::fromStdString(File));
    setWindowTitle(Name + (Toolbar->Modified() ? QStringLiteral(" *") : QString()) +
                   QStringLiteral(" – TZTEdit Demo"));
}

// Keys the editor leaves unhandled arrive here: Ctrl+Q also while it has the focus
// (it reserves Ctrl+Q for itself as the shortcut's override, for Ctrl+Shift+Q).
void TFormMain::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Q && AEvent->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TFormMain::closeEvent(QCloseEvent* AEvent) {
    if (Toolbar->AskDiscard())
        AEvent->accept();
    else
        AEvent->ignore();
}
