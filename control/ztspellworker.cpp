/*
 * Runs spell checking on a thread of its own: posted block texts wait in a queue, urgent ones at
 * the front, and the thread checks them one at a time with its own checker outside the lock.
 * Packed marks collect in FDone until Take removes them. FGeneration lets Accept drop work under
 * way, since a result whose job began in an older generation is thrown away. FProgress wakes
 * WaitUrgent and WaitIdle after each job, and FOnResult is called from the worker thread.
 */
#include "control/ztspellworker.h"

#include <iterator>

#include "assist/ztspellmarkpack.h"

TZTSpellWorker::TZTSpellWorker(std::shared_ptr<TZTSpeller> ASpeller,
                               const std::unordered_set<std::string>& AAccepted,
                               std::function<void()> AOnResult)
    : FOnResult(std::move(AOnResult)) {
    FChecker.SetSpeller(std::move(ASpeller));
    FChecker.SetPersonal(AAccepted);
    // The thread starts last, after the checker is set up, because Run uses it at once.
    FThread = std::thread([this] { Run(); });
}

TZTSpellWorker::~TZTSpellWorker() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        // FStop is set under the lock so Run cannot miss it between testing its condition and
        // waiting.
        FStop = true;
    }
    FWake.notify_all();
    FThread.join();
}

void TZTSpellWorker::Post(TZTSpellBlockText AText, bool AUrgent) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (AUrgent) {
            // Urgent texts go to the front, so a later urgent post is checked before an earlier
            // one.
            FQueue.push_front({std::move(AText), true});
            ++FUrgent;
        } else {
            FQueue.push_back({std::move(AText), false});
        }
    }
    FWake.notify_one();
}

void TZTSpellWorker::Accept(const std::string& AWord) {
    std::lock_guard<std::mutex> guard(FLock);
    FNewWords.push_back(AWord);
    // The words reach the checker only on the thread before its next job, because the checker is
    // used outside the lock.
    ++FGeneration;
    FQueue.clear();
    FDone.clear();
    FUrgent = 0;
}

std::vector<TZTSpellWorker::TResult> TZTSpellWorker::Take(size_t AMax) {
    std::lock_guard<std::mutex> guard(FLock);
    if (FDone.size() <= AMax) return std::exchange(FDone, {});
    std::vector<TResult> taken(std::make_move_iterator(FDone.begin()),
                               std::make_move_iterator(FDone.begin() + ptrdiff_t(AMax)));
    FDone.erase(FDone.begin(), FDone.begin() + ptrdiff_t(AMax));
    return taken;
}

void TZTSpellWorker::WaitUrgent() {
    std::unique_lock<std::mutex> lock(FLock);
    FProgress.wait(lock, [this] { return FUrgent == 0; });
}

void TZTSpellWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(FLock);
    FProgress.wait(lock, [this] { return FQueue.empty() && !FBusy; });
}

void TZTSpellWorker::Run() {
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [this] { return FStop || !FQueue.empty(); });
        if (FStop) return;
        for (const std::string& word : FNewWords) FChecker.Ignore(word);
        FNewWords.clear();
        TJob job = std::move(FQueue.front());
        FQueue.pop_front();
        const uint64_t generation = FGeneration;
        FBusy = true;
        lock.unlock();
        std::string marks = ZTPackSpellMarks(FChecker.Find(job.Text));
        lock.lock();
        FBusy = false;
        // A job begun before an Accept is dropped, and then FUrgent is not decremented either,
        // since Accept already reset it to 0.
        if (generation == FGeneration) {
            FDone.emplace_back(job.Text.Key, std::move(marks));
            if (job.Urgent) --FUrgent;
        }
        FProgress.notify_all();
        // FDone holding exactly one result means a new batch began, so FOnResult fires once per
        // batch and again when the queue runs empty.
        if (FQueue.empty() || FDone.size() == 1) {
            // Told once per batch: the GUI takes everything that is there.
            lock.unlock();
            FOnResult();
            lock.lock();
        }
    }
}
