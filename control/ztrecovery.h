#pragma once
// TZTRecovery: the editor's recovery journal. Soon after a change (Delay, 2 s by
// default, counted from the first change not yet in the journal, so that steady
// typing is saved every Delay too) the document's Markdown is written crash-safely
// into the user's journal folder (export/ztjournalstore.h). Writing the Markdown and
// the file happens on a worker thread, so typing never waits for a disk; the worker
// reads the document's own blocks through a snapshot (model/ztblocksnapshot.h), and
// the editing thread copies only the blocks that change while it writes.
// A clean save, replacing the text and destroying the editor remove the journal.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <QObject>

#include "export/ztjournal.h"
#include "model/ztblocksnapshot.h"

class QTimer;

class TZTRecovery : public QObject {
    Q_OBJECT

public:
    explicit TZTRecovery(const TZTDocument& ADoc);
    // Removes the journal (the editor closes cleanly) and waits for the worker.
    ~TZTRecovery() override;

    bool Enabled() const { return FEnabled; }
    // Off removes the journal; on starts with the next change.
    void SetEnabled(bool AValue);
    int32_t Delay() const { return FDelay; }
    // Milliseconds, 0 … 600 000.
    void SetDelay(int32_t AValue);
    // The folder journals go to (ZTJournalFolder of the application's name).
    const std::string& Folder() const { return FFolder; }
    // The file the document belongs to, as given; empty for an unnamed document.
    const std::string& FileName() const { return FFileName; }
    // The document now belongs to AFileName, whose size and time are noted as the state
    // the edits start from. A journal already written moves to the new name.
    void SetFileName(const std::string& AFileName);

    // ---- What the editor reports ----
    // The host is about to replace the whole text: nothing unsaved, no journal.
    void Replacing();
    // ABlock, block AIndex of the document, is about to change or go (every change of a
    // block is announced so, by the editing core or the editor).
    void BeforeChange(const TZTBlock& ABlock, int32_t AIndex) {
        FSnapshot.BeforeChange(ABlock, AIndex);
    }
    // The document changed.
    void Changed();
    // The document was written to AFileName: the journal goes.
    void Saved(const std::string& AFileName);
    // A recovered journal now stands for this editor's text: it is renamed to this
    // editor's journal and written afresh at once with this process as its owner.
    void Adopt(const std::string& AJournal);
    // Removes a recovered journal the user discarded.
    void Discard(const std::string& AJournal);

    // This editor's journal file; empty while it has none.
    std::string JournalName() const { return FHasJournal ? FJournalName : std::string(); }
    // True while a change waits for the journal or a write is under way.
    bool Pending() const { return FDue || FWriting; }

    // A write failed; called once until a write succeeds again. The text is German.
    std::function<void(const std::string& AMessage)> OnError;

signals:
    // A journal write finished successfully (on the editor's thread).
    void Written();

private:
    enum TJobKind : uint8_t { jkWrite, jkRemove, jkRename };
    struct TJob {
        TJobKind Kind;
        std::string FileName;
        std::string From;
        TZTJournalHeader Header;
    };

    void Schedule(int AMs);
    void Tick();
    // A write is due without waiting for the delay.
    void DueNow();
    // Queues the removal of this editor's journal (a write under way may still make it).
    void DropJournal();
    void NewJournalName();
    void Post(TJob AJob);
    void WorkerLoop();
    // Runs a job; an error message for a failed write, empty for a written one, none
    // for a write given up because the document was replaced.
    std::optional<std::string> RunJob(TJob& AJob);
    void WriteDone(const std::optional<std::string>& AError);

    const TZTDocument& FDoc;
    // Taken for the write under way, read by the worker.
    TZTBlockSnapshot FSnapshot;
    bool FEnabled = true;
    int32_t FDelay = 2000;
    std::string FFolder;
    std::string FFileName;
    std::string FPath;
    int64_t FFileSize = -1;
    int64_t FFileTime = 0;
    std::string FJournalName;
    // A write of FJournalName was queued since it was last removed.
    bool FHasJournal = false;
    // A change is not in the journal yet.
    bool FDue = false;
    std::chrono::steady_clock::time_point FDueSince;
    bool FWriting = false;
    bool FErrorShown = false;
    QTimer* FTimer = nullptr;

    std::thread FWorker;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<TJob> FJobs;
    bool FQuit = false;
};
