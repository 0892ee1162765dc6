#pragma once
// Checks blocks on a thread of its own, so that a slow word never holds up typing or
// painting: Hunspell can spend milliseconds on one long misspelt compound. The GUI
// posts block texts and takes the results; the worker has its own verdict memory.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assist/ztspellcheck.h"

class TZTSpellWorker {
public:
    // A block's key and its wrong words, packed on the worker (ZTPackSpellMarks): the
    // results outlive the check in the cache, and packing them where they are found keeps
    // the worker's memory from filling with vectors that the GUI frees later.
    using TResult = std::pair<uint64_t, std::string>;

    // AOnResult runs on the worker thread whenever results are ready to be taken.
    TZTSpellWorker(std::shared_ptr<TZTSpeller> ASpeller,
                   const std::unordered_set<std::string>& AAccepted,
                   std::function<void()> AOnResult);
    ~TZTSpellWorker();
    TZTSpellWorker(const TZTSpellWorker&) = delete;
    TZTSpellWorker& operator=(const TZTSpellWorker&) = delete;

    // Queues a block; AUrgent ones (the visible blocks) go before the rest.
    void Post(TZTSpellBlockText AText, bool AUrgent);
    // A word became right. Everything posted before and not taken yet is dropped, as
    // it may mark the word.
    void Accept(const std::string& AWord);
    // Up to AMax results, oldest first.
    std::vector<TResult> Take(size_t AMax);
    // Waits until no urgent block is queued or being checked.
    void WaitUrgent();
    // Waits until every posted block is checked.
    void WaitIdle();

private:
    struct TJob {
        TZTSpellBlockText Text;
        bool Urgent = false;
    };
    void Run();

    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FProgress;
    std::deque<TJob> FQueue;
    std::vector<std::string> FNewWords;
    std::vector<TResult> FDone;
    int32_t FUrgent = 0;
    bool FBusy = false;
    bool FStop = false;
    uint64_t FGeneration = 0;
    // Used on the worker thread only.
    TZTSpellChecker FChecker;
    std::function<void()> FOnResult;
    std::thread FThread;
};
