/*
 * Drives spell checking from the GUI thread: a single-shot timer runs Slice, which polls the
 * dictionary future and then posts unchecked blocks to a TZTSpellWorker, the visible ones as
 * urgent and the rest in a background pass that resumes at FNextBlock. Results come back through a
 * queued call to TakeResults, which stores them in the checker's cache keyed by block content and
 * repaints only when a paint had missed one of those keys. FPosted keeps a block from being posted
 * twice while its result is outstanding, and is cleared whenever the worker is replaced or told to
 * forget its queue.
 */
#include "control/ztspelling.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include <QElapsedTimer>
#include <QStandardPaths>

#include "assist/ztspellwords.h"
#include "control/ztedit.h"
#include "control/zthunspell.h"
#include "editing/ztsearch.h"
#include "export/zttextfile.h"
#include "model/zttext.h"

namespace {

// Checking starts this long after the last change, so typing never waits for it.
constexpr int CIdleMs = 250;
// How often a dictionary still loading is looked at again.
constexpr int CLoadPollMs = 50;
// One slice of checking never takes longer, so keys and paints come through.
constexpr qint64 CSliceNs = 4'000'000;
// Results taken in one go, so that a pass that ran ahead never makes a long step.
constexpr size_t CTakeMax = 512;

} // namespace

TZTSpelling::TZTSpelling(TZTEdit& AEdit) : FEdit(AEdit), FLanguage(ZTDefaultSpellLanguage()) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TZTSpelling::Slice);
}

TZTSpelling::~TZTSpelling() {
    // The worker stops before anything it reports to goes.
    FWorker.reset();
}

void TZTSpelling::SetEnabled(bool AValue) {
    if (FEnabled == AValue) return;
    FEnabled = AValue;
    Schedule(0);
    FEdit.update();
}

void TZTSpelling::SetLanguage(const std::string& AValue) {
    if (FLanguage == AValue) return;
    FLanguage = AValue;
    // A new language drops the worker and the speller and empties FLoad, so the next slice asks
    // ZTSpellerFor again for the new language.
    FWorker.reset();
    FPosted.clear();
    FLoad = {};
    FLoaded = false;
    FChecker.SetSpeller(nullptr);
    FNextBlock = 0;
    Schedule(0);
    FEdit.update();
}

bool TZTSpelling::Active() const {
    return FEnabled && !FLanguage.empty() && !FEdit.Locked();
}

bool TZTSpelling::Ready() const {
    return Active() && FChecker.Speller();
}

bool TZTSpelling::Done() const {
    // All three must hold: the pass reached the end, no slice is scheduled, and no posted block is
    // still waiting for its result.
    return FNextBlock >= FEdit.Document().Count() && !FTimer.isActive() && FPosted.empty();
}

void TZTSpelling::Schedule(int AMs) {
    // Nothing is scheduled while inactive, so SetEnabled and SetLanguage call this after their
    // change to start a slice.
    if (Active()) FTimer.start(AMs);
}

bool TZTSpelling::SpellerReady() {
    if (!FLoaded) {
        // The load is started once and polled without blocking; once ready, the speller goes to
        // the checker, the personal list is merged and a worker is started with it.
        if (!FLoad.valid()) FLoad = ZTSpellerFor(FLanguage);
        if (FLoad.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        FLoaded = true;
        FChecker.SetSpeller(FLoad.get());
        LoadPersonal();
        StartWorker();
        // Paints made while the dictionary loaded asked for no results; without a new paint
        // the first waves would wait for the first key or click.
        FEdit.update();
    }
    return FChecker.Speller() != nullptr;
}

// The old worker is destroyed first, which joins its thread, and FPosted is cleared because
// results for it will never arrive.
void TZTSpelling::StartWorker() {
    FWorker.reset();
    FPosted.clear();
    if (!FChecker.Speller()) return;
    // The worker gets its own set of the personal and ignored words taken together; words accepted
    // later reach it only through Accept.
    std::unordered_set<std::string> accepted = FChecker.Personal();
    accepted.insert(FChecker.Ignored().begin(), FChecker.Ignored().end());
    // Results are taken on the GUI thread, whatever thread announces them.
    FWorker = std::make_unique<TZTSpellWorker>(FLoad.get(), accepted, [this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeResults(); }, Qt::QueuedConnection);
    });
}

std::string TZTSpelling::PersonalFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
           "/ztedit/personal-words.txt";
}

void TZTSpelling::LoadPersonal() {
    std::unordered_set<std::string> words = FChecker.Personal();
    try {
        // merge moves in the stored words not yet present, so words already in the checker stay
        // even when the file lacks them.
        words.merge(ZTParseWordList(ZTLoadTextFile(PersonalFile())));
    } catch (const std::system_error&) {
        // No list yet: nobody has added a word.
    }
    FChecker.SetPersonal(std::move(words));
}

void TZTSpelling::VisibleBlocks(int32_t& AFirst, int32_t& ALast) const {
    const TZTLayout& layout = FEdit.Layout();
    // The first block is clamped to 0; a negative result for the bottom edge is taken as the last
    // block of the layout.
    AFirst = std::max(layout.BlockAtY(FEdit.ScrollY()), 0);
    ALast = layout.BlockAtY(FEdit.ScrollY() + FEdit.ClientHeight());
    if (ALast < 0) ALast = layout.Count() - 1;
}

// ATo is clamped to the document's last block, and a block is posted only if its content key is
// neither cached nor in FPosted. The clock is checked after each block, so a call handles at least
// one block and returns the next one to look at; e.g. AFrom 0, ATo 99 with the deadline hit after
// block 41 returns 42, and AFrom 10 with ATo 5 returns 10.
int32_t TZTSpelling::PostBlocks(int32_t AFrom, int32_t ATo, qint64 ADeadline, bool AUrgent) {
    const TZTDocument& doc = FEdit.Document();
    ATo = std::min(ATo, doc.Count() - 1);
    QElapsedTimer clock;
    clock.start();
    for (int32_t b = AFrom; b <= ATo; ++b) {
        TZTSpellBlockText text = ZTSpellBlockText(doc.Blocks(b));
        // insert().second is false for a key already posted, so that block is skipped.
        if (!FChecker.Cached(text.Key) && FPosted.insert(text.Key).second)
            FWorker->Post(std::move(text), AUrgent);
        if (ADeadline >= 0 && clock.nsecsElapsed() >= ADeadline) return b + 1;
    }
    return std::max(ATo + 1, AFrom);
}

void TZTSpelling::TakeResults() {
    if (!FWorker) return;
    // At most CTakeMax results are taken at once; a full batch queues another call, so the rest
    // follow in later event-loop turns.
    std::vector<TZTSpellWorker::TResult> results = FWorker->Take(CTakeMax);
    bool shown = false;
    for (auto& [key, marks] : results) {
        FPosted.erase(key);
        shown = shown || FMissingKeys.contains(key);
        FChecker.StorePacked(key, std::move(marks));
    }
    if (results.size() == CTakeMax)
        QMetaObject::invokeMethod(
            this, [this] { TakeResults(); }, Qt::QueuedConnection);
    // Only results that a paint lacked paint again.
    if (shown) {
        FMissingKeys.clear();
        FEdit.update();
    }
    // Once everything is checked, the checker's cache is limited to twice the block count plus
    // 1024, e.g. 1624 for a document of 300 blocks.
    if (Done()) FChecker.LimitCache(2 * size_t(FEdit.Document().Count()) + 1024);
}

// While the dictionary loads, the slice polls again every CLoadPollMs; once loaded without a
// speller it stops. Visible blocks come first; if they do not all fit in one slice, the next slice
// starts with them again (already posted ones are skipped through FPosted) before the background
// pass goes on from FNextBlock.
void TZTSpelling::Slice() {
    if (!Active()) return;
    if (!SpellerReady()) {
        if (!FLoaded) FTimer.start(CLoadPollMs);
        return;
    }
    // The layout must be current, since the visible blocks are found by their y position.
    FEdit.EnsureLayout();
    int32_t first = 0, last = -1;
    VisibleBlocks(first, last);
    if (PostBlocks(first, last, CSliceNs, true) <= last) {
        FTimer.start(0);
        return;
    }
    FNextBlock = PostBlocks(FNextBlock, FEdit.Document().Count() - 1, CSliceNs, false);
    if (FNextBlock < FEdit.Document().Count()) FTimer.start(0);
}

// Blocks on the dictionary future, posts every unchecked block with no time limit, waits until the
// worker's queue is empty and it is idle, then takes the results.
void TZTSpelling::Complete() {
    if (!Active()) return;
    if (!FLoaded) {
        if (!FLoad.valid()) FLoad = ZTSpellerFor(FLanguage);
        FLoad.wait();
    }
    if (!SpellerReady()) return;
    FTimer.stop();
    FNextBlock = PostBlocks(0, FEdit.Document().Count() - 1, -1, false);
    FWorker->WaitIdle();
    TakeResults();
}

void TZTSpelling::DocumentChanged() {
    // Any change restarts the background pass from block 0; unchanged blocks cost only a cache
    // lookup there.
    FNextBlock = 0;
    Schedule(CIdleMs);
}

void TZTSpelling::DocumentReplaced() {
    // Ignored words hold for one text, so replacing the text forgets them; the worker needs
    // restarting only if it was started.
    if (!FChecker.Ignored().empty()) {
        FChecker.ClearIgnored();
        // The worker holds the ignored words among its own.
        if (FLoaded) StartWorker();
    }
    DocumentChanged();
}

const TZTSpellMarks* TZTSpelling::MarksOf(int32_t ABlock) const {
    // Only a cache lookup by content key, so a block edited since its last check yields nullptr
    // until the new content is checked.
    if (!Ready() || ABlock < 0 || ABlock >= FEdit.Document().Count()) return nullptr;
    return FChecker.Cached(ZTSpellBlockText(FEdit.Document().Blocks(ABlock)).Key);
}

bool TZTSpelling::WordAt(const TZTPos& APos, TZTSpellMark& AMark, std::string& AWord) {
    if (!Ready() || APos.Block < 0 || APos.Block >= FEdit.Document().Count()) return false;
    const TZTSpellBlockText text = ZTSpellBlockText(FEdit.Document().Blocks(APos.Block));
    const TZTSpellMarks* marks = FChecker.Cached(text.Key);
    // A block not in the cache is checked synchronously here, so the context menu works before the
    // background pass reaches it.
    if (!marks) marks = &FChecker.Check(text);
    for (const TZTSpellMark& m : *marks) {
        // The range is inclusive at both ends, so a position just after the word's last character
        // still finds it.
        if (m.Cell != APos.Cell || APos.Offset < m.Offset || APos.Offset > m.Offset + m.Length)
            continue;
        for (size_t i = 0; i < text.Cells.size(); ++i) {
            if (text.Cells[i] != m.Cell) continue;
            const std::string& t = text.Texts[i];
            // Mark offsets go through ZTUTF8Offset to get the positions in the cell's string that
            // substr needs.
            const int64_t from = ZTUTF8Offset(t, m.Offset);
            AWord = t.substr(size_t(from), size_t(ZTUTF8Offset(t, m.Offset + m.Length) - from));
            AMark = m;
            return true;
        }
    }
    return false;
}

bool TZTSpelling::Replace(const TZTPos& APos, const std::string& AWord,
                          const std::string& ACorrection) {
    TZTSpellMark m;
    std::string word;
    // The word is looked up again and compared, so a menu entry built before an edit does nothing
    // once the text at APos changed.
    if (FEdit.Locked() || !WordAt(APos, m, word) || word != AWord) return false;
    const TZTMatch match{ZTPos(APos.Block, m.Cell, m.Offset),
                         ZTPos(APos.Block, m.Cell, m.Offset + m.Length)};
    const TZTSearchPattern pattern(word, TZTSearchOptions{.MatchCase = true});
    if (!FEdit.Core().ReplaceMatch(match, pattern, ACorrection)) return false;
    // The caret goes after the correction, counted in characters: a mark at offset 4 replaced by a
    // 6-character word puts it at 10.
    const int32_t end = m.Offset + int32_t(ZTUTF8Length(ACorrection));
    FEdit.Core().SetCaret(ZTPos(APos.Block, m.Cell, end), false);
    FEdit.AfterOperation();
    return true;
}

// Blocks the GUI thread until the urgent visible blocks are done and takes their results, then
// restarts the background pass from block 0.
bool TZTSpelling::CheckVisibleNow() {
    if (!Active() || !SpellerReady()) return false;
    FEdit.EnsureLayout();
    int32_t first = 0, last = -1;
    VisibleBlocks(first, last);
    PostBlocks(first, last, -1, true);
    FWorker->WaitUrgent();
    TakeResults();
    FNextBlock = 0;
    Schedule(0);
    return true;
}

// A word became right: the worker forgets what it was about to report, the visible
// blocks are checked again at once.
void TZTSpelling::Accepted(const std::string& AWord) {
    // Accept clears the worker's queue and its finished results, so nothing posted will come back
    // and FPosted must be emptied too.
    if (FWorker) FWorker->Accept(AWord);
    FPosted.clear();
    CheckVisibleNow();
    FEdit.update();
}

bool TZTSpelling::AddToDictionary(const std::string& AWord) {
    const std::string word = ZTSpellWordText(AWord);
    // The file is read again before the word is added, so words written to it since it was last
    // read are kept when the list is saved.
    LoadPersonal();
    FChecker.AddPersonal(word);
    Accepted(word);
    // The word is accepted before saving, so it counts as right even when writing the file fails.
    try {
        std::filesystem::create_directories(std::filesystem::path(PersonalFile()).parent_path());
        ZTSaveTextFile(PersonalFile(), ZTFormatWordList(FChecker.Personal()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TZTSpelling::Ignore(const std::string& AWord) {
    const std::string word = ZTSpellWordText(AWord);
    FChecker.Ignore(word);
    Accepted(word);
}
