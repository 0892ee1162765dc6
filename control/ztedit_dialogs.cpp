// The insert dialogs: link, picture, picture size, table, field and form gap. Each asks
// its host event first and the dialog service only when the host left it unassigned.
#include <charconv>

#include <QDir>
#include <QFileInfo>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "model/zttext.h"

namespace {

// Caption and pattern pairs separated by "|", converted to Qt's filter form before use.
constexpr const char* CImageFilter =
    "Bilder (png, jpg, gif, bmp)|*.png;*.jpg;*.jpeg;*.gif;*.bmp|Alle Dateien|*.*";

// The trimmed answer as a whole number; 0 when it is empty or not a number.
int32_t NumberOrZero(std::string_view AText) {
    const std::string Text = ZTTrimSpaces(AText);
    int32_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // For example, " 12 " gives 12, "-3" gives -3, and "12px" gives 0 because parsing stops at
    // 'p'. An empty answer or an out-of-range number also gives 0.
    return Error == std::errc() && End == Text.data() + Text.size() ? Value : 0;
}

std::string SizeText(int32_t AValue) {
    // Zero or negative sizes show as an empty field, meaning automatic.
    return AValue >= 1 ? std::to_string(AValue) : std::string();
}

// The size at zoom 100 of a side displayed from A to B at zoom AZoom.
int32_t UnzoomedSide(int32_t A, int32_t B, int32_t AZoom) {
    // Rounds to nearest. For example, A = 10, B = 160 at zoom 150: (16000 + 75 − 1000) / 150 =
    // 100. The 64-bit math keeps B * 100 from overflowing.
    return int32_t(((int64_t(B) * 100 + AZoom / 2) - int64_t(A) * 100) / AZoom);
}

QString AbsolutePath(const std::string& APath) {
    // Absolute, cleaned paths let the relative path below be computed from like forms.
    return QDir::cleanPath(QFileInfo(QString::fromStdString(APath)).absoluteFilePath());
}

} // namespace

bool TZTEdit::ExecLink() {
    if (Locked()) return false;
    // With no selection, a link at the caret is selected, so its address can be edited instead of
    // inserting a new link.
    if (!FCore->HasSelection()) FCore->SelectLinkAtCaret();
    const bool HasSel = FCore->HasSelection();
    std::string Url = FCore->CurrentLinkUrl();
    std::string Text;
    bool OK = true;
    // A host handler replaces the dialogs entirely and decides OK itself.
    if (OnQueryLink) {
        OnQueryLink(*this, Url, Text, HasSel, OK);
    } else if (HasSel) {
        std::vector<std::string> Values = {Url};
        OK = ZTDialogs().InputQuery(this, "Link", {"Adresse des Links (leer = Link entfernen):"},
                                    Values);
        Url = Values[0];
    } else {
        std::vector<std::string> Values = {Url, Text};
        OK = ZTDialogs().InputQuery(this, "Link einfügen",
                                    {"Adresse des Links:", "Angezeigter Text (leer = Adresse):"},
                                    Values);
        Url = Values[0];
        Text = Values[1];
    }
    // On cancel the editor still refreshes and notifies, because a link may have been selected
    // above.
    if (!OK) {
        // The link selected above stays visible.
        AfterOperation();
        NotifyStateListeners();
        return false;
    }
    // A selection changes its link; otherwise a new link with the given text is inserted.
    return HasSel ? SetLink(Url) : InsertLink(Url, Text);
}

bool TZTEdit::ImageUrlForFile(const std::string& AFileName, std::string& AUrl) const {
    AUrl.clear();
    // Fails with no image folder set or no file name.
    if (ImageBasePath().empty() || AFileName.empty()) return false;
    const QString Rel =
        QDir(AbsolutePath(ImageBasePath())).relativeFilePath(AbsolutePath(AFileName));
    // "." is the folder itself, not a file in it.
    if (Rel.isEmpty() || Rel == QLatin1String(".") || Rel.contains(QLatin1String("..")) ||
        Rel.contains(QLatin1Char(':')) || Rel.startsWith(QLatin1Char('/')) ||
        Rel.startsWith(QLatin1Char('\\')))
        return false;
    AUrl = ZTUrlEncodePath(QString(Rel).replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString());
    return true;
}

// The picture dialog's part of ExecImage: a file inside the image folder (after the user
// agreed to move the folder where needed) and its alternative text.
bool TZTEdit::ChooseImage(std::string& AUrl, std::string& AAlt) {
    const std::string File = ZTDialogs().OpenImageName(
        this, "Bild einfügen", ZTQtFileFilter(CImageFilter), ImageBasePath());
    if (File.empty()) return false;
    // When the image folder is empty the folder is switched without asking; otherwise the user
    // must agree. The URL is then computed again against the new folder.
    if (!ImageUrlForFile(File, AUrl)) {
        const std::string Folder = QFileInfo(AbsolutePath(File)).path().toStdString();
        if (!ImageBasePath().empty() &&
            !ZTDialogs().AskYesNo(this, "Bild einfügen",
                                  "Das Bild liegt außerhalb des Bildordners (" + ImageBasePath() +
                                      ").\nBildordner auf \"" + Folder +
                                      "\" umstellen? Bereits eingefügte Bilder aus dem alten "
                                      "Ordner werden dann nicht mehr angezeigt."))
            return false;
        SetImageBasePath(Folder);
        if (!ImageUrlForFile(File, AUrl)) return false;
    }
    // An alternative text already taken from the selection skips the prompt. Otherwise the prompt
    // is prefilled with the complete base name, e.g. "bild.png" gives "bild".
    if (!AAlt.empty()) return true;
    std::vector<std::string> Values = {
        QFileInfo(QString::fromStdString(File)).completeBaseName().toStdString()};
    if (!ZTDialogs().InputQuery(this, "Bild einfügen", {"Alternativtext:"}, Values)) return false;
    AAlt = Values[0];
    return true;
}

bool TZTEdit::ExecImage() {
    if (Locked()) return false;
    std::string Url;
    std::string Alt = SelectedText();
    // A selection spanning lines is not used as alternative text.
    if (Alt.find('\n') != std::string::npos) Alt.clear();
    bool OK = true;
    if (OnQueryImage)
        OnQueryImage(*this, Url, Alt, OK);
    else
        OK = ChooseImage(Url, Alt);
    return OK && InsertImage(Url, Alt);
}

bool TZTEdit::ExecImageSize() {
    if (Locked() || StandardMarkdownOnly()) return false;
    TZTRect R;
    TZTRun* Run = nullptr;
    // Gives the selected image run and its displayed rectangle; false when no image is selected.
    if (!SelectedImageRect(R, Run)) return false;
    int32_t W = Run->Width;
    int32_t H = Run->Height;
    bool OK = true;
    if (OnQueryImageSize) {
        OnQueryImageSize(*this, W, H, OK);
    } else {
        // The prompts show the current displayed size at zoom 100, while the fields hold the
        // stored size or stay empty for automatic.
        const int32_t Z = ZoomPercent();
        const std::string DW = std::to_string(UnzoomedSide(R.Left, R.Right, Z));
        const std::string DH = std::to_string(UnzoomedSide(R.Top, R.Bottom, Z));
        std::vector<std::string> Values = {SizeText(W), SizeText(H)};
        OK = ZTDialogs().InputQuery(this, "Bildgröße",
                                    {"Breite in Pixeln (leer = automatisch, jetzt " + DW + "):",
                                     "Höhe in Pixeln (leer = automatisch, jetzt " + DH + "):"},
                                    Values);
        // An unreadable answer becomes 0, that is, automatic.
        W = NumberOrZero(Values[0]);
        H = NumberOrZero(Values[1]);
    }
    return OK && SetImageSize(W, H);
}

bool TZTEdit::ExecTable() {
    if (Locked()) return false;
    // Both the host handler and the dialog start from 3 x 3.
    int32_t Rows = 3;
    int32_t Cols = 3;
    bool OK = true;
    if (OnQueryTable) {
        OnQueryTable(*this, Rows, Cols, OK);
    } else {
        std::vector<std::string> Values = {"3", "3"};
        OK = ZTDialogs().InputQuery(this, "Tabelle einfügen",
                                    {"Zeilen (1 bis 50):", "Spalten (1 bis 20):"}, Values);
        Rows = NumberOrZero(Values[0]);
        Cols = NumberOrZero(Values[1]);
        // A count below 1, including an unreadable answer, cancels the insert.
        OK = OK && Rows >= 1 && Cols >= 1;
    }
    return OK && InsertTable(Rows, Cols);
}

bool TZTEdit::ExecField() {
    if (Locked() || StandardMarkdownOnly()) return false;
    std::string Name;
    bool OK = true;
    if (OnQueryField) {
        OnQueryField(*this, Name, OK);
    } else {
        std::vector<std::string> Values = {Name};
        OK = ZTDialogs().InputQuery(
            this, "Feld einfügen",
            {"Feldname (Buchstaben, Ziffern, _ . -; eingebaut: datum, uhrzeit, benutzer):"},
            Values);
        Name = Values[0];
    }
    // The name is trimmed whether it came from the host or the dialog.
    return OK && InsertField(ZTTrimSpaces(Name));
}

bool TZTEdit::ExecGap() {
    if (Locked() || StandardMarkdownOnly()) return false;
    std::string Name;
    std::string Value;
    bool Required = false;
    bool OK = true;
    if (OnQueryGap) {
        OnQueryGap(*this, Name, Required, Value, OK);
    } else {
        std::vector<std::string> Values = {Name, Value};
        OK = ZTDialogs().InputQuery(this, "Formularfeld einfügen",
                                    {"Bezeichnung (mit Stern am Ende = Pflicht-Formularfeld):",
                                     "Vorgabe (kann leer sein):"},
                                    Values);
        Name = ZTTrimSpaces(Values[0]);
        Value = Values[1];
        // "Name *" asks for a required gap called "Name".
        if (!Name.empty() && Name.back() == '*') {
            Required = true;
            // The star is cut off and the rest trimmed again, so "Kunde *" becomes "Kunde" rather
            // than "Kunde ".
            Name = ZTTrimSpaces(std::string_view(Name).substr(0, Name.size() - 1));
        }
    }
    // Trimming here also covers names supplied by a host handler, whose Required flag is taken as
    // given.
    return OK && InsertGap(ZTTrimSpaces(Name), Required, Value);
}
