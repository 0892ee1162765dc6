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

// The editing thread copies changed blocks for at most this long per event.
constexpr std::chrono::microseconds CSliceBudget{2000};
// The journal's Markdown goes to the file in pieces of about this size.
constexpr size_t CPieceBytes = size_t(256) << 10;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
    DropJournal();
    {
        std::lock_guard lock(FMutex);
        FQuit = true;
    }
    FWake.notify_one();
    if (FWorker.joinable()) FWorker.join();
}

void TZTRecovery::SetEnabled(bool AValue) {
    if (FEnabled == AValue) return;
    FEnabled = AValue;
    FDue = false;
    FTimer->stop();
    if (!AValue) DropJournal();
    // Switched off, the copy is not followed and only takes memory.
    FSnapshot.Reset(AValue ? FDoc.Count() : 0);
}

void TZTRecovery::SetDelay(int32_t AValue) {
    FDelay = std::clamp(AValue, 0, 600000);
}

void TZTRecovery::SetFileName(const std::string& AFileName) {
    const std::string path = ZTJournalPath(AFileName);
    FFileName = AFileName;
    if (!ZTFileStamp(path, FFileSize, FFileTime)) {
        FFileSize = -1;
        FFileTime = 0;
    }
    if (path == FPath) return;
    FPath = path;
    const bool moves = FHasJournal || FDue;
    DropJournal();
    if (moves && FEnabled) DueNow();
}

void TZTRecovery::Replaced(int32_t ACount) {
    FDue = false;
    FTimer->stop();
    DropJournal();
    if (FEnabled) FSnapshot.Reset(ACount);
}

void TZTRecovery::Changed(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    if (!FEnabled) return;
    FSnapshot.Changed(AFirst, AOldCount, ANewCount);
    if (!FDue) FDueSince = std::chrono::steady_clock::now();
    FDue = true;
    if (!FWriting && !FTimer->isActive()) Schedule(0);
}

void TZTRecovery::Saved(const std::string& AFileName) {
    FDue = false;
    FTimer->stop();
    DropJournal();
    FPath.clear();
    SetFileName(AFileName);
}

void TZTRecovery::Adopt(const std::string& AJournal) {
    if (FJournalName.empty()) NewJournalName();
    Post({jkRename, FJournalName, AJournal, {}, {}});
    FHasJournal = true;
    if (!FEnabled) {
        DropJournal();
        return;
    }
    DueNow();
}

void TZTRecovery::Discard(const std::string& AJournal) {
    Post({jkRemove, AJournal, {}, {}, {}});
}

void TZTRecovery::DueNow() {
    FDue = true;
    FDueSince = std::chrono::steady_clock::now() - std::chrono::milliseconds(FDelay);
    if (!FWriting) Schedule(0);
}

void TZTRecovery::Schedule(int AMs) {
    FTimer->start(AMs);
}

// Copies what changed, a slice at a time, from the first change on (a big document's
// first copy takes many slices); once the copy is complete and the delay is over, the
// worker gets it.
void TZTRecovery::Tick() {
    if (!FEnabled || !FDue || FWriting) return;
    if (!FSnapshot.Refresh(FDoc, CSliceBudget)) {
        Schedule(0);
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
        FDueSince + std::chrono::milliseconds(FDelay) - std::chrono::steady_clock::now());
    if (wait.count() > 0) {
        Schedule(int(wait.count()));
        return;
    }
    if (FJournalName.empty()) NewJournalName();
    TZTJournalHeader header{FPath, FFileSize, FFileTime, NowNs(), ZTJournalOwner()};
    FDue = false;
    FWriting = true;
    FHasJournal = true;
    Post({jkWrite, FJournalName, {}, std::move(header), FSnapshot.Lend()});
}

void TZTRecovery::DropJournal() {
    if (FHasJournal) Post({jkRemove, FJournalName, {}, {}, {}});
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
    if (!FWorker.joinable()) FWorker = std::thread([this] { WorkerLoop(); });
    FWake.notify_one();
}

void TZTRecovery::WorkerLoop() {
    for (;;) {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [this] { return FQuit || !FJobs.empty(); });
        if (FJobs.empty()) return;
        TJob job = std::move(FJobs.front());
        FJobs.pop_front();
        lock.unlock();
        const std::string error = RunJob(job);
        if (job.Kind != jkWrite) continue;
        // The editor hears of the result on its own thread; a destroyed editor not at all.
        QMetaObject::invokeMethod(
            this, [this, error] { WriteDone(error); }, Qt::QueuedConnection);
    }
}

std::string TZTRecovery::RunJob(TJob& AJob) {
    switch (AJob.Kind) {
    case jkRemove:
        std::remove(AJob.FileName.c_str());
        return {};
    case jkRename:
        ZTMakeJournalFolder(FFolder);
        std::rename(AJob.From.c_str(), AJob.FileName.c_str());
        return {};
    case jkWrite:
        break;
    }
    try {
        if (!ZTMakeJournalFolder(FFolder))
            throw std::system_error(errno, std::generic_category(), FFolder);
        // The Markdown goes to the file piece by piece; the header, of the same size
        // whatever the figures, gets them once the body is written.
        TZTTextFileWriter file(AJob.FileName);
        file.Write(ZTJournalHead(AJob.Header, 0, 0));
        uint64_t length = 0;
        uint32_t crc = 0;
        ZTWriteMarkdown(TZTLentSource(AJob.Blocks), CPieceBytes, [&](std::string_view APiece) {
            file.Write(APiece);
            length += APiece.size();
            crc = ZTJournalCrc(crc, APiece);
        });
        file.Rewrite(0, ZTJournalHead(AJob.Header, length, crc));
        file.Commit();
        return {};
    } catch (const std::system_error& e) {
        return FailureText(FFolder, e.code().value());
    } catch (const std::exception&) {
        return FailureText(FFolder, 0);
    }
}

void TZTRecovery::WriteDone(const std::string& AError) {
    FWriting = false;
    FSnapshot.Return();
    if (AError.empty()) {
        FErrorShown = false;
        emit Written();
    } else if (!FErrorShown) {
        FErrorShown = true;
        if (OnError) OnError(AError);
    }
    // Changes made during the write are due Delay after the first of them.
    if (FDue && FEnabled && !FTimer->isActive()) Schedule(0);
}
