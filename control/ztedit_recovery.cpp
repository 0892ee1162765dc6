// The control's side of the recovery journal: its properties, and offering what an
// editor that did not close cleanly left behind.
#include <filesystem>

#include <QDateTime>

#include "control/ztdialogs.h"
#include "control/ztedit.h"
#include "control/ztrecovery.h"
#include "export/ztjournalstore.h"
#include "model/ztwriter.h"

namespace {

// Turns a journal time given in nanoseconds since the epoch into the date and time text shown to
// the user. The integer division by 1,000,000 drops everything below a millisecond, and the format
// shows only hours and minutes.
std::string JournalTimeText(int64_t ANs) {
    return QDateTime::fromMSecsSinceEpoch(ANs / 1000000)
        .toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm 'Uhr'"))
        .toStdString();
}

// Builds the dialog text. An unsaved document is named only by its journal time; a saved one is
// named by the last component of its path. The warning paragraph appears only when OfferRecovery
// set ChangedElsewhere.
std::string RecoveryQuestion(const TZTRecoveryOffer& AOffer) {
    const std::string When = JournalTimeText(AOffer.JournalTime);
    std::string Text = AOffer.FileName.empty()
                           ? "Ein ungespeichertes Dokument vom " + When + " wurde gerettet."
                           : "Für „" + std::filesystem::path(AOffer.FileName).filename().string() +
                                 "“ gibt es ungespeicherte Änderungen vom " + When + ".";
    Text += " Das Programm wurde damals nicht ordnungsgemäß beendet.";
    if (AOffer.ChangedElsewhere)
        Text += "\n\nAchtung: Die Datei wurde seitdem außerhalb dieses Editors geändert. "
                "Beim Wiederherstellen ersetzt der gerettete Text diese neue Fassung im Editor; "
                "„Beide anzeigen“ zeigt beide Fassungen untereinander.";
    Text += "\n\nWiederherstellen?";
    return Text;
}

} // namespace

bool TZTEdit::Recovery() const {
    return FRecovery->Enabled();
}

void TZTEdit::SetRecovery(bool AValue) {
    FRecovery->SetEnabled(AValue);
}

int32_t TZTEdit::RecoveryDelay() const {
    return FRecovery->Delay();
}

void TZTEdit::SetRecoveryDelay(int32_t AValue) {
    FRecovery->SetDelay(AValue);
}

const std::string& TZTEdit::FileName() const {
    return FRecovery->FileName();
}

void TZTEdit::SetFileName(const std::string& AValue) {
    FRecovery->SetFileName(AValue);
}

// Walks every journal found for this file. Journals that are empty or equal to the current text
// are discarded in every case. Of the rest, the loop keeps asking only while the user answers
// Discard. Returns true when a journal's text was restored or shown alongside the current text;
// that journal is then adopted.
bool TZTEdit::OfferRecovery() {
    const std::string Path = ZTJournalPath(FileName());
    const std::string Shown = ZTWriteMarkdown(FDoc);
    bool Asking = true, Taken = false;
    for (TZTJournalFile& Journal : ZTFindJournals(FRecovery->Folder(), Path)) {
        // A journal that is empty or holds what the editor showed has nothing to give back.
        if (Journal.Markdown.empty() || Journal.Markdown == Shown) {
            FRecovery->Discard(Journal.FileName);
            continue;
        }
        if (!Asking) continue;
        TZTRecoveryOffer Offer{FileName(), Journal.FileName, Journal.Header.JournalTime,
                               std::move(Journal.Markdown), false};
        // For a saved document, the current size and time stamp of Path are compared with those
        // recorded in the journal header, and a failed stamp counts as changed. With an empty Path
        // the flag stays false.
        int64_t Size = -1, Time = 0;
        if (!Path.empty())
            Offer.ChangedElsewhere = !ZTFileStamp(Path, Size, Time) ||
                                     Size != Journal.Header.FileSize ||
                                     Time != Journal.Header.FileTime;
        const TZTRecoveryAction Action = AskRecovery(Offer);
        if (Action == raRestore) SetMarkdown(Offer.Markdown);
        if (Action == raShowBoth) ShowRecovered(Offer);
        if (Action == raDiscard) FRecovery->Discard(Offer.JournalName);
        if (Action == raRestore || Action == raShowBoth) {
            FRecovery->Adopt(Offer.JournalName);
            Taken = true;
        }
        // One text at a time: older journals wait for the next opening.
        Asking = Action == raDiscard;
    }
    return Taken;
}

TZTRecoveryAction TZTEdit::AskRecovery(const TZTRecoveryOffer& AOffer) {
    TZTRecoveryAction Action = raKeep;
    // The handler starts from raKeep, so a handler that leaves Action alone keeps the journal; no
    // dialog is shown in that case.
    if (OnQueryRecovery) {
        OnQueryRecovery(*this, AOffer, Action);
        return Action;
    }
    static const TZTRecoveryAction CActions[] = {raRestore, raShowBoth, raDiscard};
    const int Choice = ZTDialogs().AskChoice(this, "Wiederherstellen?", RecoveryQuestion(AOffer),
                                             {"Wiederherstellen", "Beide anzeigen", "Verwerfen"});
    // Choices 0, 1 and 2 map in button order to CActions. A negative or out-of-range choice maps
    // to raKeep.
    return Choice >= 0 && Choice < 3 ? CActions[Choice] : raKeep;
}

// The recovered text follows the document's own as one undoable step, after a rule
// and a line that says what it is.
void TZTEdit::ShowRecovered(const TZTRecoveryOffer& AOffer) {
    const std::string Note = "---\n\n**Wiederhergestellte Fassung vom " +
                             JournalTimeText(AOffer.JournalTime) + ":**\n\n";
    AppendMarkdown(Note + AOffer.Markdown, false);
}

// Reports a journal problem through OnRecoveryError when one is set, and otherwise in a message
// box.
void TZTEdit::RecoveryFailed(const std::string& AMessage) {
    if (OnRecoveryError)
        OnRecoveryError(*this, AMessage);
    else
        ZTDialogs().ShowMessage(this, "Wiederherstellung", AMessage);
}
