/*
 * Turns a block's runs into text for checking, splits that text into words and asks the dictionary
 * about each one. It remembers two things: a verdict per word, and the packed wrong-word marks per
 * block key. ZTSpellBlockText flattens a block into one text per container and hashes them into a
 * key; Cached looks that key up, and on a miss Check runs Find and then Store. Word verdicts are
 * dropped only when a dictionary is set or the memory fills. A change to the personal or ignored
 * lists drops only the block results, because those lists are asked before the verdicts.
 */
#include "assist/ztspellcheck.h"

#include <algorithm>
#include <functional>

#include "assist/ztspellmarkpack.h"
#include "assist/ztspellwords.h"

namespace {

// Stands for one code point that is not checked; it ends a word like a blank.
constexpr char CSeparator = '\x1F';
// Verdicts remembered before the memory is started afresh.
constexpr size_t CMaxVerdicts = 200000;

// A run is checked only when it is text, not inline code, and not a link whose text equals its
// address; a link with other text is checked.
bool Checked(const TZTRun& ARun) {
    return ARun.Kind == mrText && !ARun.Styles.Has(misCode) &&
           !(!ARun.Url.empty() && ARun.Text == ARun.Url);
}

bool EndsInApostropheS(const std::string& AWord) {
    return AWord.size() > 2 && AWord.compare(AWord.size() - 2, 2, "'s") == 0;
}

} // namespace

std::string ZTSpellText(const TZTRunList& ARuns) {
    std::string text;
    for (const auto& run : ARuns) {
        // An unchecked run still fills its length with separators, so code-point offsets in the
        // spell text match those of the container.
        if (Checked(*run))
            text += run->Text;
        else
            text.append(size_t(ZTRunLength(*run)), CSeparator);
    }
    return text;
}

TZTSpellBlockText ZTSpellBlockText(const TZTBlock& ABlock) {
    TZTSpellBlockText out;
    if (ABlock.HasRuns()) {
        // A block with runs is a single container, numbered 0.
        out.Cells.push_back(0);
        out.Texts.push_back(ZTSpellText(ABlock.Runs));
    } else if (ABlock.Kind == mbTable) {
        const int32_t cols = ZTTableColCount(ABlock);
        for (size_t r = 0; r < ABlock.Rows.size(); ++r)
            for (size_t c = 0; c < ABlock.Rows[r]->Cells.size(); ++c) {
                // Cells are numbered row by row: with 3 columns, row 1 column 2 is 1*3+2 = 5.
                out.Cells.push_back(int32_t(r) * cols + int32_t(c));
                out.Texts.push_back(ZTSpellText(ABlock.Rows[r]->Cells[c]->Runs));
            }
    }
    // Each cell number and each text is followed by 0x1E before hashing, so moving text from one
    // cell to the next changes the key.
    std::string all;
    for (size_t i = 0; i < out.Texts.size(); ++i) {
        all += std::to_string(out.Cells[i]);
        all += '\x1E';
        all += out.Texts[i];
        all += '\x1E';
    }
    out.Key = std::hash<std::string>()(all);
    return out;
}

void TZTSpellChecker::SetSpeller(std::shared_ptr<TZTSpeller> AValue) {
    FSpeller = std::move(AValue);
    // Both the word verdicts and the block results came from the old dictionary, so both are
    // dropped.
    FVerdicts.clear();
    FBlocks.clear();
}

bool TZTSpellChecker::Lookup(const std::string& AWord) {
    // Personal and ignored words are answered without touching the dictionary or the verdict
    // memory.
    if (FPersonal.contains(AWord) || FIgnored.contains(AWord)) return true;
    // On reaching CMaxVerdicts the memory is emptied whole rather than trimmed, and later words
    // fill it again.
    if (FVerdicts.size() >= CMaxVerdicts) FVerdicts.clear();
    // try_emplace reports whether the word is new; only a new word costs a dictionary call.
    const auto [it, added] = FVerdicts.try_emplace(AWord, false);
    if (added) it->second = FSpeller->Check(AWord);
    return it->second;
}

bool TZTSpellChecker::IsCorrect(const std::string& AWord, bool ADotAfter) {
    // With no dictionary every word counts as right, so Find then yields no marks.
    if (!FSpeller || AWord.empty()) return true;
    if (Lookup(AWord)) return true;
    // Colloquial "geht's", "wie's": the apostrophe stands for the "e" of "es".
    if (EndsInApostropheS(AWord) && Lookup(AWord.substr(0, AWord.size() - 2))) return true;
    // Only with a full stop right after is the word tried once more with it: "usw" fails, then
    // "usw." is looked up.
    return ADotAfter && Lookup(AWord + '.');
}

std::vector<std::string> TZTSpellChecker::Suggestions(std::string_view AWord, size_t AMax) const {
    if (!FSpeller) return {};
    std::vector<std::string> list = FSpeller->Suggest(AWord);
    // Truncating keeps the dictionary's order, best first.
    if (list.size() > AMax) list.resize(AMax);
    return list;
}

const TZTSpellMarks* TZTSpellChecker::Cached(uint64_t AKey) const {
    const auto it = FBlocks.find(AKey);
    if (it == FBlocks.end()) return nullptr;
    // Every hit decodes into the one shared FUnpacked, so marks returned by an earlier call now
    // show this block's marks.
    ZTUnpackSpellMarks(it->second, FUnpacked);
    return &FUnpacked;
}

TZTSpellMarks TZTSpellChecker::Find(const TZTSpellBlockText& AText) {
    TZTSpellMarks marks;
    for (size_t i = 0; i < AText.Texts.size(); ++i) {
        const std::string_view text = AText.Texts[i];
        // Offsets and lengths are code points within the container's spell text, and each mark
        // carries the container's cell number.
        for (const TZTWordSpan& w : ZTSplitWords(text))
            if (!IsCorrect(ZTSpellWordText(text.substr(w.Byte, w.Bytes)), w.DotAfter))
                marks.push_back({AText.Cells[i], w.Offset, w.Length});
    }
    return marks;
}

const TZTSpellMarks& TZTSpellChecker::Store(uint64_t AKey, TZTSpellMarks AMarks) {
    // Only the packed form stays in FBlocks; the unpacked marks are handed back through FUnpacked.
    StorePacked(AKey, ZTPackSpellMarks(AMarks));
    FUnpacked = std::move(AMarks);
    return FUnpacked;
}

void TZTSpellChecker::StorePacked(uint64_t AKey, std::string APacked) {
    FBlocks[AKey] = std::move(APacked);
}

const TZTSpellMarks& TZTSpellChecker::Check(const TZTSpellBlockText& AText) {
    return Store(AText.Key, Find(AText));
}

void TZTSpellChecker::LimitCache(size_t ALimit) {
    // Once over the limit, the whole cache is emptied rather than cut down to the limit.
    if (FBlocks.size() > ALimit) FBlocks.clear();
}

// The personal and ignored words are asked before the remembered verdicts, so a
// change of them only makes the block results stale.
void TZTSpellChecker::SetPersonal(std::unordered_set<std::string> AWords) {
    FPersonal = std::move(AWords);
    FBlocks.clear();
}

void TZTSpellChecker::AddPersonal(const std::string& AWord) {
    // Only a word that was not in the list already clears the block results.
    if (FPersonal.insert(AWord).second) FBlocks.clear();
}

void TZTSpellChecker::Ignore(const std::string& AWord) {
    if (FIgnored.insert(AWord).second) FBlocks.clear();
}

void TZTSpellChecker::ClearIgnored() {
    // An empty list leaves the block results in place.
    if (FIgnored.empty()) return;
    FIgnored.clear();
    FBlocks.clear();
}

std::unordered_set<std::string> ZTParseWordList(std::string_view AText) {
    std::unordered_set<std::string> words;
    size_t at = 0;
    while (at < AText.size()) {
        size_t end = AText.find('\n', at);
        if (end == std::string_view::npos) end = AText.size();
        // Blanks and control characters (a CR of CR LF) around a word are no part of it.
        std::string_view word = AText.substr(at, end - at);
        while (!word.empty() && uint8_t(word.front()) <= ' ') word.remove_prefix(1);
        while (!word.empty() && uint8_t(word.back()) <= ' ') word.remove_suffix(1);
        if (!word.empty()) words.emplace(word);
        // end + 1 goes past the text after the last line, which ends the loop even without a
        // closing LF.
        at = end + 1;
    }
    return words;
}

std::string ZTFormatWordList(const std::unordered_set<std::string>& AWords) {
    // The set has no order, so the words are sorted by byte value; every word, the last one too,
    // ends with LF.
    std::vector<std::string> sorted(AWords.begin(), AWords.end());
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const std::string& word : sorted) text += word + '\n';
    return text;
}
