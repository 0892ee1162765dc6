#pragma once
// Find and replace over the text a reader sees: the runs of paragraphs, headings,
// quotes, list items and table cells, and the code of code blocks — never the
// Markdown around them. Every container is searched on its own, as the editing
// core's ContainerText shows it: an image, field or gap is one U+FFFC, a line
// break a line feed. Matching is linear in the text (RE2), also for regular
// expressions, so a 10 MB document is searched at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztpos.h"

namespace re2 {
class RE2;
}
class TZTEditCore;

struct TZTSearchOptions {
    bool MatchCase = false;
    bool WholeWord = false;
    bool RegExp = false;
};

// One match; From and To lie in the same container.
struct TZTMatch {
    TZTPos From;
    TZTPos To;

    friend constexpr bool operator==(const TZTMatch&, const TZTMatch&) = default;
};
using TZTMatchArray = std::vector<TZTMatch>;

// A match inside one container's text: From .. To in bytes, Start .. End in code points.
struct TZTTextMatch {
    size_t From = 0;
    size_t To = 0;
    int32_t Start = 0;
    int32_t End = 0;
};

// A compiled search. Case-insensitive matching folds Unicode case (Ä/ä, ẞ/ß).
class TZTSearchPattern {
public:
    TZTSearchPattern(std::string_view APattern, const TZTSearchOptions& AOptions);
    ~TZTSearchPattern();
    TZTSearchPattern(const TZTSearchPattern&) = delete;
    TZTSearchPattern& operator=(const TZTSearchPattern&) = delete;

    // False for an empty pattern or a regular expression that does not compile.
    bool Valid() const { return FError.empty(); }
    // Why the pattern is not valid, in German.
    const std::string& Error() const { return FError; }
    // Appends the non-empty matches in AText, left to right and not overlapping.
    void FindIn(std::string_view AText, std::vector<TZTTextMatch>& AOut) const;
    // The text that replaces AMatch of AText: for regular expressions "\0" … "\9"
    // in ATemplate stand for the groups and "\\" for a backslash; otherwise
    // ATemplate is taken as it stands.
    std::string Expand(std::string_view AText, const TZTTextMatch& AMatch,
                       std::string_view ATemplate) const;

private:
    bool WordBounded(std::string_view AText, size_t AFrom, size_t ATo) const;

    TZTSearchOptions FOptions;
    std::unique_ptr<re2::RE2> FRe;
    std::string FError;
};

// Appends the matches in blocks AFirst .. ALast (clamped to the document) in
// document order; a search can so run in slices.
void ZTFindInBlocks(const TZTEditCore& ACore, const TZTSearchPattern& APattern, int32_t AFirst,
                    int32_t ALast, TZTMatchArray& AOut);
// Every match in document order. With ARange set, only matches that lie wholly
// inside AFrom .. ATo.
TZTMatchArray ZTFindAll(const TZTEditCore& ACore, const TZTSearchPattern& APattern,
                        bool ARange = false, const TZTPos& AFrom = {}, const TZTPos& ATo = {});
