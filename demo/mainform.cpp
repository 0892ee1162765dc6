#include "mainform.h"

#include <system_error>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "model/ztaddress.h"

namespace {

const char* const CStartText = "# Images\r\n\r\n![A landscape|240](sample.png)\r\n\r\nClick the "
                               "image and drag a handle. Shift = "
                               "free aspect ratio. Double-click asks for the size.";
const char* const CFilter = "Markdown (*.md *.markdown *.txt);;Alle Dateien (*)";

} // namespace

TFormMain::TFormMain(QWidget* AParent) : QMainWindow(AParent) {
    resize(1100, 520);
    FEditor = new TZTEdit(this);
    setCentralWidget(FEditor);
    // A few snippets and the command list, so that Ctrl+Space has something to offer.
    FSnippets = new TZTSnippetsComponent(this);
    FSnippets->Add("mfg", "Mit freundlichen Grüßen\n\n{ich}", "Grußformel am Briefende");
    FSnippets->Add("anrede", "{gruss} {name},", "Anrede mit Tageszeit-Gruß");
    FEditor->SetSnippets(FSnippets);
    FEditor->SetCommandList(true);
    BuildMenu();
    FormCreate();
}

void TFormMain::FormCreate() {
    const QString Shared =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Shared"));
    FEditor->SetImageBasePath(Shared.toStdString());
    FEditor->SetMarkdown(CStartText);
    FEditor->OnChange = [this](TZTEdit&) {
        FModified = true;
        UpdateCaption();
    };
    // The editor opens nothing itself; only addresses safe to hand on are opened.
    FEditor->OnLinkClick = [](TZTEdit&, const std::string& AUrl, bool& AHandled) {
        const std::string Safe = ZTSafeLinkUrl(AUrl);
        if (Safe.empty()) return;
        QDesktopServices::openUrl(QUrl(QString::fromStdString(Safe)));
        AHandled = true;
    };
    FModified = false;
    UpdateCaption();
    FEditor->setFocus();
}

void TFormMain::BuildMenu() {
    QMenu* File = menuBar()->addMenu(QStringLiteral("&Datei"));
    File->addAction(QStringLiteral("Ö&ffnen …"), QKeySequence::Open, this, [this] { OpenClick(); });
    File->addAction(QStringLiteral("&Speichern"), QKeySequence::Save, this, [this] { Save(); });
    File->addAction(QStringLiteral("Speichern &unter …"), QKeySequence::SaveAs, this,
                    [this] { SaveAs(); });
    File->addSeparator();
    File->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, [this] { close(); });

    // Form mode: only the gaps of a template can be filled in.
    QMenu* View = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    QPointer<QAction> Form = View->addAction(QStringLiteral("&Formularmodus"));
    Form->setCheckable(true);
    connect(Form, &QAction::toggled, this, [this](bool AOn) { FEditor->SetFormMode(AOn); });
    FEditor->AddStateListener(this, [Form](TZTEdit& AEdit) {
        if (Form) Form->setChecked(AEdit.FormMode());
    });
}

void TFormMain::UpdateCaption() {
    const QString Name = FFileName.empty()
                             ? QStringLiteral("Unbenannt")
                             : QDir::toNativeSeparators(QString::fromStdString(FFileName));
    setWindowTitle(Name + (FModified ? QStringLiteral(" *") : QString()) +
                   QStringLiteral(" – TZTEdit Demo"));
}

void TFormMain::OpenClick() {
    if (!ConfirmDiscard()) return;
    const std::string Name = ZTDialogs().OpenFileName(this, "Datei öffnen", CFilter);
    if (!Name.empty()) OpenFile(Name);
}

bool TFormMain::OpenFile(const std::string& AFileName) {
    try {
        FEditor->LoadFromFile(AFileName);
    } catch (const std::exception& E) {
        ZTDialogs().ShowError(this, "Die Datei „" + AFileName +
                                        "“ konnte nicht geöffnet werden.\n" + E.what());
        return false;
    }
    FFileName = AFileName;
    FModified = false;
    UpdateCaption();
    return true;
}

bool TFormMain::Save() {
    return FFileName.empty() ? SaveAs() : SaveTo(FFileName);
}

bool TFormMain::SaveAs() {
    const std::string Name = ZTDialogs().SaveFileName(this, "Speichern unter", CFilter, FFileName);
    return !Name.empty() && SaveTo(Name);
}

bool TFormMain::SaveTo(const std::string& AFileName) {
    try {
        FEditor->SaveToFile(AFileName);
    } catch (const std::exception& E) {
        ZTDialogs().ShowError(this, "Die Datei „" + AFileName +
                                        "“ konnte nicht gespeichert werden.\n" + E.what());
        return false;
    }
    FFileName = AFileName;
    FModified = false;
    UpdateCaption();
    return true;
}

bool TFormMain::ConfirmDiscard() {
    if (!FModified) return true;
    const std::string Name = FFileName.empty() ? std::string("Unbenannt") : FFileName;
    switch (ZTDialogs().AskYesNoCancel(this, "Die Änderungen an „" + Name + "“ speichern?")) {
    case daYes:
        return Save();
    case daNo:
        return true;
    default:
        return false;
    }
}

void TFormMain::closeEvent(QCloseEvent* AEvent) {
    if (ConfirmDiscard())
        AEvent->accept();
    else
        AEvent->ignore();
}
