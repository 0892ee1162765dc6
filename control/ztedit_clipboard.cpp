// Copy, cut and paste through the clipboard layer, and the selection clipboard
// of X11 and Wayland: selecting sets it, a middle click pastes it.
#include <QTimer>

#include "clipboard/qt/ztqtclipboard.h"
#include "clipboard/ztclipboard.h"
#include "clipboard/zthtmlin.h"
#include "control/ztedit.h"
#include "export/zthtml.h"
#include "model/ztparser.h"
#include "model/ztwriter.h"

// While a gap is edited, the clipboard commands work on its value as plain text, also
// in form mode, where the rest of the document is locked.
bool TZTEdit::CopyToClipboard() {
    if (GapEditing()) return GapCopy(false);
    TZTDocument Fragment;
    if (!FCore->CopySelectionTo(Fragment)) return false;
    return ZTClipboardPut(ZTFragmentHtml(Fragment), FCore->SelectedPlainText(),
                          ZTWriteMarkdown(Fragment));
}

bool TZTEdit::CutToClipboard() {
    if (GapEditing()) return GapCopy(true);
    if (Locked() || !CopyToClipboard()) return false;
    const bool Done = FCore->DeleteSelection();
    AfterOperation();
    return Done;
}

bool TZTEdit::PasteFromClipboard() {
    return PasteInternal(true);
}

bool TZTEdit::PasteAsPlainText() {
    return PasteInternal(false);
}

bool TZTEdit::CanPaste() const {
    return (!Locked() || GapEditing()) && ZTClipboardCanPaste();
}

// HTML beyond what the import reads goes in as text, so nothing is cut off.
bool TZTEdit::PasteInternal(bool AAllowRich) {
    if (GapEditing()) return GapPaste();
    if (Locked()) return false;
    std::string Data;
    TZTDocument Fragment;
    if (AAllowRich && ZTClipboardGetMarkdown(Data))
        ZTParseMarkdown(Data, Fragment, FCore->ReadOptions());
    if (AAllowRich && Fragment.Count() == 0 && FPasteHtml && ZTClipboardGetHtml(Data) &&
        Data.size() <= ZT_HTML_IMPORT_MAX_BYTES)
        ZTParseHtml(Data, Fragment);
    bool Done = false;
    if (Fragment.Count() > 0)
        Done = FCore->InsertFragment(&Fragment);
    else if (ZTClipboardGetText(Data))
        Done = FCore->PastePlainText(Data, FPastePlainAsMarkdown && AAllowRich);
    if (Done) AfterOperation();
    return Done;
}

void TZTEdit::SchedulePrimarySelection() {
    if (!FPrimaryTimer) {
        ZTUseQtClipboard();
        FPrimaryTimer = new QTimer(this);
        FPrimaryTimer->setSingleShot(true);
        FPrimaryTimer->setInterval(0);
        connect(FPrimaryTimer, &QTimer::timeout, this, [this] {
            if (FCore->HasSelection() && !FSelecting)
                ZTSelectionPutText(FCore->SelectedPlainText());
        });
    }
    FPrimaryTimer->start();
}

void TZTEdit::PastePrimarySelection(const TZTPos& APos) {
    std::string Text;
    if (Locked() || !ZTSelectionGetText(Text)) return;
    FCore->SetCaret(APos, false);
    if (FCore->PastePlainText(Text, false)) AfterOperation();
}
