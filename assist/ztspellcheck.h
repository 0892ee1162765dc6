#pragma once
// Spell checking without a dictionary of its own: which text of a block is checked,
// which of its words are wrong, and what was found before. The dictionary sits behind
// TZTSpeller (the control binds Hunspell); everything here is plain computation.
//
// Checked: the text of paragraphs, headings, quotes, list items and table cells, link
// texts included. Not checked: code blocks, inline code, pictures, fields, gaps, line
// breaks, emoji and other symbols, link texts that are the address itself, and
// whatever ZTSplitWords leaves out (numbers, web and mail addresses).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/ztmodel.h"

// A dictionary. Words go in and come out as UTF-8.
class TZTSpeller {
public:
    virtual ~TZTSpeller() = default;
    virtual bool Check(std::string_view AWord) = 0;
    // Corrections, best first.
    virtual std::vector<std::string> Suggest(std::string_view AWord) = 0;
};

// A wrong word: the container (ZTPos's Cell) and its code-point range there.
struct TZTSpellMark {
    int32_t Cell = 0;
    int32_t Offset = 0;
    int32_t Length = 0;

    friend bool operator==(const TZTSpellMark&, const TZTSpellMark&) = default;
};
using TZTSpellMarks = std::vector<TZTSpellMark>;

// The checked text of one container, offset for offset the container's own: every
// code point that is not checked (inline code, pictures, fields, gaps, breaks)
// becomes a separator.
std::string ZTSpellText(const TZTRunList& ARuns);

// The checked text of a block, container by container, and a key for its content.
struct TZTSpellBlockText {
    std::vector<int32_t> Cells;
    std::vector<std::string> Texts;
    uint64_t Key = 0;
};
TZTSpellBlockText ZTSpellBlockText(const TZTBlock& ABlock);

class TZTSpellChecker {
public:
    TZTSpeller* Speller() const { return FSpeller.get(); }
    // A new dictionary (nullptr: none) forgets every verdict.
    void SetSpeller(std::shared_ptr<TZTSpeller> AValue);

    // The word (as ZTSpellWordText gives it) is right: in the dictionary, in the
    // personal list or ignored. With ADotAfter an abbreviation may take the full stop
    // ("usw."); "geht's" is right when "geht" is.
    bool IsCorrect(const std::string& AWord, bool ADotAfter);
    // Up to AMax corrections for a wrong word.
    std::vector<std::string> Suggestions(std::string_view AWord, size_t AMax) const;

    // The wrong words of a block checked before with the same content, else nullptr.
    // The results are kept packed: the marks are unpacked into a buffer that the next
    // Cached, Store or Check overwrites.
    const TZTSpellMarks* Cached(uint64_t AKey) const;
    // The wrong words of a block's text.
    TZTSpellMarks Find(const TZTSpellBlockText& AText);
    // Remembers a block's wrong words under its key; AMarks, as Cached gives them.
    const TZTSpellMarks& Store(uint64_t AKey, TZTSpellMarks AMarks);
    // The same with the marks packed by ZTPackSpellMarks.
    void StorePacked(uint64_t AKey, std::string APacked);
    // Find, then Store.
    const TZTSpellMarks& Check(const TZTSpellBlockText& AText);
    // Blocks remembered; a result is dropped only when the cache outgrows ALimit.
    size_t CachedCount() const { return FBlocks.size(); }
    void LimitCache(size_t ALimit);

    // The personal word list; words in it are right in every document.
    const std::unordered_set<std::string>& Personal() const { return FPersonal; }
    void SetPersonal(std::unordered_set<std::string> AWords);
    void AddPersonal(const std::string& AWord);
    // Words taken as right in this document only.
    const std::unordered_set<std::string>& Ignored() const { return FIgnored; }
    void Ignore(const std::string& AWord);
    void ClearIgnored();

private:
    bool Lookup(const std::string& AWord);

    std::shared_ptr<TZTSpeller> FSpeller;
    std::unordered_map<std::string, bool> FVerdicts;
    // ZTPackSpellMarks' form.
    std::unordered_map<uint64_t, std::string> FBlocks;
    mutable TZTSpellMarks FUnpacked;
    std::unordered_set<std::string> FPersonal;
    std::unordered_set<std::string> FIgnored;
};

// The personal word list as stored: one word a line, UTF-8; blank lines are skipped.
std::unordered_set<std::string> ZTParseWordList(std::string_view AText);
// Sorted, so that the file reads well and changes little.
std::string ZTFormatWordList(const std::unordered_set<std::string>& AWords);
