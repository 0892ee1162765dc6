/*
 * Keeps a crash-recovery journal of the document: the editor reports changes, saves and renames,
 * and a single-shot timer waits until the delay after the first unsaved change before taking a
 * snapshot and queueing a write. A worker thread, started with the first job, runs remove, rename
 * and write jobs in queue order under a mutex and condition variable. A write streams the Markdown
 * into the journal and then fills in its header's length and CRC. WriteDone brings the outcome
 * back to the object's thread, returns the snapshot, reports success or the first failure, and
 * reschedules if changes arrived meanwhile; FWriting keeps at most one write in flight.
 */
#include "control/ztrecovery.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

#include <QCoreApplication>
#include <QTimer>

#include "export/ztjournalstore.h"
#include "export/zttextfile.h"
#include "model/ztwriter.h"

namespace {

// The journal's Markdown goes to the file in pieces of about this size.
constexpr size_t CPieceBytes = size_t(256) << 10;

// Wall-clock time for the header, unlike the steady clock that measures the delay.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Only full-disk and write-protection errors get a reason; any other code, including 0 for
// non-system errors, gives just the general text.
std::string FailureText(const std::string& AFolder, int AError) {
    std::string reason;
    if (AError == ENOSPC || AError == EFBIG || AError == EDQUOT)
        reason = " Der Datenträger ist voll.";
    else if (AError == EACCES || AError == EPERM || AError == EROFS)
        reason = " Der Ordner ist schreibgeschützt.";
    return "Die Sicherungskopie für die Wiederherstellung nach einem Absturz konnte nicht in „" +
           AFolder + "“ geschrieben werden." + reason + " Bitte speichern Sie Ihre Arbeit.";
}

} // namespace

TZTRecovery::TZTRecovery(const TZTDocument& ADoc)
    : FDoc(ADoc), FFolder(ZTJournalFolder(QCoreApplication::applicationName().toStdString())) {
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

TZTRecovery::~TZTRecovery() {
    // The document goes after this object: a write under way gives up instead of
    // reading it.
    FSnapshot.Cancel();
    // The removal is queued before the quit flag, and the worker drains its queue before
    // returning, so it still runs before the join.
    DropJournal();
    {
        std::lock_guard lock(FMutex);
        FQuit = true;
    }
    FWake.notify_one();
    if (FWorker.joinable()) FWorker.join();
}

void TZTRecovery::SetEnabled(bool AValue) {
    // Enabling schedules nothing; the next Changed starts the first write.
    if (FEnabled == AValue) return;
    FEnabled = AValue;
    FDue = false;
    FTimer->stop();
    if (!AValue) DropJournal();
}

void TZTRecovery::SetDelay(int32_t AValue) {
    // Delay in milliseconds, held within 0 to ten minutes.
    FDelay = std::clamp(AValue, 0, 600000);
}

void TZTRecovery::SetFileName(const std::string& AFileName) {
    const std::string path = ZTJournalPath(AFileName);
    FFileName = AFileName;
    // A file that cannot be stamped, such as one never saved, records size -1 and time 0.
    if (!ZTFileStamp(path, FFileSize, FFileTime)) {
        FFileSize = -1;
        FFileTime = 0;
    }
    if (path == FPath) return;
    FPath = path;
    // A journal written or pending under the old path is dropped and written again at once, under
    // a name made from the new path.
    const bool moves = FHasJournal || FDue;
    DropJournal();
    if (moves && FEnabled) DueNow();
}

void TZTRecovery::Replacing() {
    FDue = false;
    FTimer->stop();
    DropJournal();
    // Cancelling makes a write under way give up with no result.
    FSnapshot.Cancel();
}

void TZTRecovery::Changed() {
    if (!FEnabled) return;
    // The delay counts from the first change, so steady typing cannot keep pushing the write back.
    if (!FDue) FDueSince = std::chrono::steady_clock::now();
    FDue = true;
    if (!FWriting && !FTimer->isActive()) Schedule(0);
}

void TZTRecovery::Saved(const std::string& AFileName) {
    FDue = false;
    FTimer->stop();
    DropJournal();
    // Clearing FPath makes SetFileName store the path even when it equals the old one.
    FPath.clear();
    SetFileName(AFileName);
}

void TZTRecovery::Adopt(const std::string& AJournal) {
    if (FJournalName.empty()) NewJournalName();
    // The queue is ordered, so the rename happens before any write to the adopted name; when
    // disabled, the journal is removed right after.
    Post({jkRename, FJournalName, AJournal, {}});
    FHasJournal = true;
    if (!FEnabled) {
        DropJournal();
        return;
    }
    DueNow();
}

void TZTRecovery::Discard(const std::string& AJournal) {
    Post({jkRemove, AJournal, {}, {}});
}

void TZTRecovery::DueNow() {
    FDue = true;
    // Backdating by the delay makes Tick write without waiting.
    FDueSince = std::chrono::steady_clock::now() - std::chrono::milliseconds(FDelay);
    if (!FWriting) Schedule(0);
}

void TZTRecovery::Schedule(int AMs) {
    FTimer->start(AMs);
}

// Once the delay is over, the worker gets a snapshot of the document.
void TZTRecovery::Tick() {
    if (!FEnabled || !FDue || FWriting) return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        FDueSince + std::chrono::milliseconds(FDelay) - std::chrono::steady_clock::now());
    if (wait.count() > 0) {
        // E.g. a 5000 ms delay and a first change 2000 ms ago restart the timer for 3000 ms.
        Schedule(int(wait.count()));
        return;
    }
    if (FJournalName.empty()) NewJournalName();
    TZTJournalHeader header{FPath, FFileSize, FFileTime, NowNs(), ZTJournalOwner()};
    FDue = false;
    FWriting = true;
    FHasJournal = true;
    // The snapshot must be taken before the job is posted, since the worker reads it.
    FSnapshot.Take(FDoc);
    Post({jkWrite, FJournalName, {}, std::move(header)});
}

void TZTRecovery::DropJournal() {
    // A remove is queued only when a journal was written or adopted; clearing the name makes the
    // next write choose a fresh one.
    if (FHasJournal) Post({jkRemove, FJournalName, {}, {}});
    FHasJournal = false;
    FJournalName.clear();
}

void TZTRecovery::NewJournalName() {
    FJournalName = FFolder + "/" + ZTNewJournalName(ZTJournalStem(FPath));
}

void TZTRecovery::Post(TJob AJob) {
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back(std::move(AJob));
    }
    // The worker starts lazily with the first job.
    if (!FWorker.joinable()) FWorker = std::thread([this] { WorkerLoop(); });
    FWake.notify_one();
}

void TZTRecovery::WorkerLoop() {
    for (;;) {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [this] { return FQuit || !FJobs.empty(); });
        // Reached only once quitting with an empty queue, so jobs posted before quitting still
        // run.
        if (FJobs.empty()) return;
        TJob job = std::move(FJobs.front());
        FJobs.pop_front();
        lock.unlock();
        // Runs without the lock, so Post never waits for a write.
        const std::optional<std::string> error = RunJob(job);
        if (job.Kind != jkWrite) continue;
        // The editor hears of the result on its own thread; a destroyed editor not at all.
        QMetaObject::invokeMethod(
            this, [this, error] { WriteDone(error); }, Qt::QueuedConnection);
    }
}

std::optional<std::string> TZTRecovery::RunJob(TJob& AJob) {
    switch (AJob.Kind) {
    case jkRemove:
        // Failures of remove and rename are ignored.
        std::remove(AJob.FileName.c_str());
        return std::nullopt;
    case jkRename:
        // The rename's target lies in the folder, so it is created first.
        ZTMakeJournalFolder(FFolder);
        std::rename(AJob.From.c_str(), AJob.FileName.c_str());
        return std::nullopt;
    case jkWrite:
        break;
    }
    try {
        if (!ZTMakeJournalFolder(FFolder))
            throw std::system_error(errno, std::generic_category(), FFolder);
        // The Markdown goes to the file piece by piece; the header, of the same size
        // whatever the figures, gets them once the body is written.
        TZTTextFileWriter file(AJob.FileName);
        // A header with zero length and CRC holds the place until the body is done.
        file.Write(ZTJournalHead(AJob.Header, 0, 0));
        uint64_t length = 0;
        uint32_t crc = 0;
        ZTWriteMarkdown(TZTSnapshotSource(FSnapshot), CPieceBytes, [&](std::string_view APiece) {
            file.Write(APiece);
            length += APiece.size();
            crc = ZTJournalCrc(crc, APiece);
        });
        file.Rewrite(0, ZTJournalHead(AJob.Header, length, crc));
        file.Commit();
        // "" means written, nullopt means given up, and any other text is the error to show.
        return std::string();
    } catch (const TZTSnapshotCancelled&) {
        return std::nullopt;
    } catch (const std::system_error& e) {
        return FailureText(FFolder, e.code().value());
    } catch (const std::exception&) {
        return FailureText(FFolder, 0);
    }
}

void TZTRecovery::WriteDone(const std::optional<std::string>& AError) {
    FWriting = false;
    FSnapshot.Return();
    // No result: given up for a replaced text, which has no journal.
    if (AError && AError->empty()) {
        FErrorShown = false;
        emit Written();
    } else if (AError && !FErrorShown) {
        FErrorShown = true;
        if (OnError) OnError(*AError);
    }
    // Changes made during the write are due Delay after the first of them.
    if (FDue && FEnabled && !FTimer->isActive()) Schedule(0);
}
