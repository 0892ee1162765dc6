// Which blocks keep their source text, and the text around them.
//
// A block keeps its source when its content is what was read (its fingerprint
// equals that of a source block) and when its source lines, standing where the
// block stands now, read back as the same block. How the reader takes a line
// depends on what came before it, so the rule is about neighbours:
//
// 1. Gaps. Two kept blocks that followed each other in the source are separated by
//    the source's own gap; every other pair as the normal writer separates them,
//    which outside lists and quotes is always a blank line. After a blank line the
//    reader starts afresh: no paragraph is open (so a setext underline or a lazy
//    line cannot attach to a changed neighbour, and a changed paragraph cannot
//    swallow a kept line), no quote goes on. Only two things survive a blank line:
//    open list levels and an indented code block (rules 2 and 3).
// 2. Lists and quotes are units. A list (list items following each other, blocks
//    the writer leaves out not counted) keeps its source only as a whole: every
//    item unchanged, from one stretch of the source in the same order, beginning
//    where a list began there. The reader nests an item by comparing its indent
//    with the items before it and numbers it on from them, so a kept item is only
//    safe beside the items it was read with. The same holds for a quote and the
//    quote paragraphs joined to it. One changed item writes its whole list normally.
// 3. Indented lines. A block whose first line is indented by four columns or more
//    (indented code, or text that was a paragraph only because a list was open)
//    reads differently after an open list or another indented code block. Away
//    from its source neighbour it keeps its source only when it is indented code
//    and the block written before it is a paragraph, heading, rule, table or
//    fenced code.
//    Markdown from elsewhere is read with list items holding what is indented
//    under them: which items are open decides where code starts, what a fence
//    takes off its lines and whether an underline makes a heading. Written
//    normally, a list item is open at the column the writer puts its text at;
//    every other block starts at the margin and ends them all. Right after its
//    kept source neighbour a block finds the items the source had there, unless
//    a block before was kept among other items. A line at the margin ends them
//    all: the first line of the gap that is not blank, or, with no line between,
//    the block's own first line, when it begins a block after any other (no list
//    item, table or line of dashes or equals signs). Otherwise (only after a gap
//    of blank lines, as definitions end items too), and away from its source
//    neighbour, it keeps its source only where the items open before its first
//    line, less those its indent ends, are the ones it was read among, or where
//    it reads the same among any (a paragraph, item, heading or rule indented by
//    less than four whose later lines could be no underline or fence). A fence
//    that the end of its item closed goes on over a line indented under that
//    item: only its source neighbour or a line further left may follow it.
// 4. A code fence the file left unclosed runs to the end of the text: it keeps its
//    source only as the last block, with nothing written after it.
// 5. What the normal writer leaves out (empty quotes, tables without columns,
//    blank paragraphs) is left out here too, with one exception: a blank
//    paragraph outside a list or quote keeps its source lines where any paragraph
//    would, unless they are indented by four or follow definitions. Its line
//    (control characters, say) is the user's text, which leaving it out would
//    drop from an untouched file. Between the items of a list or the paragraphs
//    of a quote it is left out: kept, it would end them.
//
// Link reference definitions make no blocks; they lie in the gaps. A definition
// whose gap is not written in place is written after the last block, so that the
// reference links of kept blocks still resolve. Should that let another
// definition of the same label come first, no block keeps its source.
#include "model/ztkeepsource.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "model/ztblockhash.h"
#include "model/ztblockwalk.h"
#include "model/ztchars.h"
#include "model/ztlinkrefs.h"
#include "model/ztlistplace.h"
#include "model/ztwriter.h"

namespace {

bool WritesNothing(const TZTBlock& ABlock) {
    switch (ABlock.Kind) {
    case mbParagraph:
        return ZTIsBlankParagraph(ABlock);
    case mbTable:
        return ZTTableColCount(ABlock) == 0;
    case mbQuote:
        for (const auto& r : ABlock.Runs)
            if (r->Kind != mrBreak) return false;
        return ZTWriteInline(ABlock.Runs, false, false).empty();
    default:
        return false;
    }
}

// The indent of the first line in columns, tabs to the next multiple of four.
int64_t FirstLineIndent(std::string_view ASource) {
    int64_t col = 0;
    for (char c : ASource) {
        if (!ZTIsBlank(c)) break;
        col = c == '\t' ? (col / 4 + 1) * 4 : col + 1;
    }
    return col;
}

struct THashKey {
    size_t operator()(const TZTBlockHash& AHash) const { return size_t(AHash.Low); }
};

// The lines of a source text without their line breaks.
template <typename F> void ForEachLine(std::string_view AText, F AOnLine) {
    while (!AText.empty()) {
        size_t end = std::min(AText.find_first_of("\r\n"), AText.size());
        AOnLine(AText.substr(0, end));
        if (end < AText.size() && AText[end] == '\r' && end + 1 < AText.size() &&
            AText[end + 1] == '\n')
            ++end;
        AText.remove_prefix(std::min(AText.size(), end + 1));
    }
}

// Definitions as the reader collects them: lines trimmed, joined by line feeds;
// inside a quote, each line after its marker.
std::string DefinitionText(std::string_view ASource) {
    std::string text;
    ForEachLine(ASource, [&](std::string_view ALine) {
        if (!text.empty()) text += '\n';
        ALine = ZTTrimBlanks(ALine);
        if (!ALine.empty() && ALine.front() == '>') ALine = ZTTrimBlanks(ALine.substr(1));
        text += ALine;
    });
    return text;
}

void AddDefinitions(std::string_view ASource, TZTLinkRefs& ARefs) {
    std::string text = DefinitionText(ASource);
    ZTTakeLinkRefDefs(text, ARefs);
}

// The definitions of ASource, each on a line of its own: moved out of its list
// item or paragraph, a line after the label could be a setext underline or begin
// a block. A line break is a blank to a definition.
void AppendOneLineDefinitions(std::string_view ASource, std::string_view ALineBreak,
                              std::string& AOut) {
    const std::string text = DefinitionText(ASource);
    std::string_view rest = text;
    TZTLinkRefs scratch;
    for (bool first = true; !rest.empty(); first = false) {
        if (!first) AOut += ALineBreak;
        // The reader took the text as definitions; should one not read, its lines stay.
        const size_t length = ZTReadLinkRefDef(rest, scratch);
        std::string_view one = rest.substr(0, length == 0 ? rest.size() : length);
        rest.remove_prefix(one.size());
        while (!one.empty() && one.back() == '\n') one.remove_suffix(1);
        for (char c : one) {
            if (c != '\n')
                AOut += c;
            else if (length == 0)
                AOut += ALineBreak;
            else
                AOut += ' ';
        }
    }
}

// The gap between two blocks holds a blank line and nothing else: the reader
// starts afresh after it (the line before could have been taken as an underline
// or a fence among other items), and nothing in it ends items (as definitions do).
bool BlankLineOnly(std::string_view AGap) {
    if (AGap.find_first_not_of(" \t\r\n") != std::string_view::npos) return false;
    int breaks = 0;
    ForEachLine(AGap, [&](std::string_view) { ++breaks; });
    return breaks >= 2;
}

// The first line of the gap that is not blank stands at the margin: it ends every
// list item, whichever were open before it, and being no block (an empty quote, a
// definition), no paragraph took it in the source, so none takes it now. The
// reader goes on after it as it did there.
bool MarginLineFirst(std::string_view AGap) {
    bool margin = false, found = false;
    ForEachLine(AGap, [&](std::string_view ALine) {
        if (found || ALine.find_first_not_of(" \t") == std::string_view::npos) return;
        found = true;
        margin = !ZTIsBlank(ALine.front());
    });
    return margin;
}

// The gap is the line break after the block before and nothing else.
bool LineBreakOnly(std::string_view AGap) {
    return AGap == "\n" || AGap == "\r\n" || AGap == "\r";
}

// The block's first line stands at the margin and begins a block right after any
// other: not a list item (whether "2." or an empty item may break off a paragraph
// depends on the list it follows), not a table, no line that could underline a
// paragraph.
bool StartsAtMarginAfterAny(const TZTBlock& ABlock, std::string_view ASource) {
    if (ABlock.Kind == mbListItem || ABlock.Kind == mbTable) return false;
    const std::string_view first = ASource.substr(0, ASource.find_first_of("\r\n"));
    return !first.empty() && !ZTIsBlank(first.front()) &&
           first.find_first_not_of("-= \t") != std::string_view::npos;
}

} // namespace

TZTKeptOutput::TZTKeptOutput(const TZTDocument& ADoc, const TZTSourceMap& AMap)
    : FMap(AMap), FSource(size_t(ADoc.Count()), -1) {
    if (!AMap.Valid()) return;
    Match(ADoc);
    ApplyContext(ADoc);
    PredictGaps(ADoc);
    if (DefinitionsCollide()) std::fill(FSource.begin(), FSource.end(), -1);
    FGapWritten.assign(size_t(FMap.Count() + 1), false);
    FSourceWritten.assign(size_t(FMap.Count()), false);
}

// Each block is paired with an unused source block of the same content: the one
// after the source of the block before when it fits, else the next one after it
// in the source, else the first one left.
void TZTKeptOutput::Match(const TZTDocument& ADoc) {
    std::unordered_map<TZTBlockHash, std::vector<int32_t>, THashKey> bySource;
    for (int32_t j = 0; j < FMap.Count(); ++j) bySource[FMap.Hash(j)].push_back(j);
    std::vector<bool> used(size_t(FMap.Count()));
    std::string scratch;
    int32_t previous = -1;
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        const bool blank = WritesNothing(b);
        if (blank && b.Kind != mbParagraph) continue;
        const TZTBlockHash hash = ZTBlockHash(b, scratch);
        const auto it = bySource.find(hash);
        if (it == bySource.end()) continue;
        int32_t pick = -1;
        const int32_t next = previous + 1;
        if (next < FMap.Count() && !used[size_t(next)] && FMap.Hash(next) == hash) {
            pick = next;
        } else {
            const std::vector<int32_t>& list = it->second;
            const auto unused = [&](int32_t j) { return !used[size_t(j)]; };
            const auto from = std::lower_bound(list.begin(), list.end(), next);
            auto free = std::find_if(from, list.end(), unused);
            if (free == list.end()) {
                free = std::find_if(list.begin(), from, unused);
                if (free == from) continue;
            }
            pick = *free;
        }
        if (blank && !ReadsAnywhere(pick)) continue;
        used[size_t(pick)] = true;
        FSource[size_t(i)] = pick;
        previous = pick;
    }
}

// The list items the reader has open where the next block is written, as the
// blocks decided so far leave them.
class TZTKeptOutput::TOpenItems {
public:
    explicit TOpenItems(const TZTSourceMap& AMap) : FMap(&AMap) {}

    // Source block ASource, written next, reads as it did there as far as open
    // items go. AGapInPlace: its source gap goes before it, else a blank line.
    bool Reads(const TZTBlock& ABlock, int32_t ASource, bool AGapInPlace) {
        if (!FMap->ItemsHoldBlocks()) return true;
        if (AGapInPlace && InStepAfterGap(ABlock, ASource)) return true;
        if (AGapInPlace && !BlankLineOnly(FMap->Gap(ASource))) return false;
        const int64_t indent = FirstLineIndent(FMap->Block(ASource));
        if (indent >= FCodeColumn) return false;
        if (FMap->ReadsAmongAnyItems(ASource)) return true;
        FMap->OpenItems(ASource, FSource);
        if (ABlock.Kind == mbListItem) FSource.pop_back(); // its own
        size_t open = FColumns.size();
        while (open > 0 && FColumns[open - 1] > indent) --open;
        return std::equal(FColumns.begin(), FColumns.begin() + ptrdiff_t(open), FSource.begin(),
                          FSource.end());
    }

    // The block is written next, from source block ASource (which Reads) or, with
    // ASource -1, normally: a list item where the writer places it, any other block
    // at the margin.
    void Feed(const TZTBlock& ABlock, int32_t ASource, bool AGapInPlace) {
        if (!FMap->ItemsHoldBlocks()) return;
        const TZTBlockStep& step = FWalk.Next(ABlock);
        const bool inStep = ASource >= 0 && AGapInPlace && InStepAfterGap(ABlock, ASource);
        FCodeColumn = std::numeric_limits<int64_t>::max();
        if (ASource >= 0 && FMap->EndedByItem(ASource)) {
            FMap->OpenItems(ASource, FSource);
            FCodeColumn = FSource.back();
        }
        if (inStep) {
            FMap->OpenItems(ASource, FColumns);
            FInStep = true;
        } else if (ASource >= 0) {
            CloseAfter(FirstLineIndent(FMap->Block(ASource)));
            FMap->OpenItems(ASource, FSource);
            if (ABlock.Kind == mbListItem) FColumns.push_back(FSource.back());
            FInStep = FColumns == FSource;
        } else if (ABlock.Kind == mbListItem) {
            const TZTItemPlace place = FPlaces.Next(step);
            CloseAfter(place.Indent);
            FColumns.push_back(place.TextColumn());
        } else {
            FColumns.clear();
        }
    }

private:
    // Where its source gap goes before it, block ASource finds the items open that
    // it had in the source: the reader had them all along, or the gap ends them all,
    // or the block does right after the block before (out of step, that block is one
    // that reads the same among any items, a paragraph, item, heading or rule).
    bool InStepAfterGap(const TZTBlock& ABlock, int32_t ASource) const {
        const std::string_view gap = FMap->Gap(ASource);
        return FInStep || MarginLineFirst(gap) ||
               (LineBreakOnly(gap) && StartsAtMarginAfterAny(ABlock, FMap->Block(ASource)));
    }

    void CloseAfter(int64_t AIndent) {
        while (!FColumns.empty() && FColumns.back() > AIndent) FColumns.pop_back();
    }

    const TZTSourceMap* FMap; // a pointer: the state is copied to try a list
    TZTBlockWalk FWalk;       // fed what the writer feeds its walk
    TZTItemPlaces FPlaces;
    std::vector<int64_t> FColumns;
    // The items open are those the source had after the source of the last block
    // kept (and before the first block, none).
    bool FInStep = true;
    // After a kept fence that the end of its list item closed: the column of that
    // item's text, which a line must stay left of to end the code.
    int64_t FCodeColumn = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> FSource; // scratch
};

void TZTKeptOutput::ApplyContext(const TZTDocument& ADoc) {
    TOpenItems open(FMap);
    int32_t previous = -1; // the block written before, -1 at the start
    int32_t lastWritten = -1;
    for (int32_t i = 0; i < ADoc.Count(); ++i)
        if (Written(ADoc, i)) lastWritten = i;
    for (int32_t i = 0; i < ADoc.Count();) {
        const TZTBlock& b = ADoc.Blocks(i);
        if (b.Kind == mbListItem || b.Kind == mbQuote) {
            i = KeepUnit(ADoc, i, previous, open);
            continue;
        }
        if (!Written(ADoc, i)) {
            ++i;
            continue;
        }
        const int32_t src = FSource[size_t(i)];
        if (src >= 0) {
            const bool follows = Follows(i, previous);
            bool keep = (follows || Portable(ADoc, i, previous)) && open.Reads(b, src, follows);
            if (FMap.EndsOpen() && src == FMap.Count() - 1) keep = keep && i == lastWritten;
            if (!keep) FSource[size_t(i)] = -1;
        }
        // A blank paragraph that cannot keep its source is left out.
        if (Written(ADoc, i)) {
            open.Feed(b, FSource[size_t(i)], Follows(i, previous));
            previous = i;
        }
        ++i;
    }
}

// The list or quote starting at AFirst; returns the index after it and moves
// APrevious to its last written block.
int32_t TZTKeptOutput::KeepUnit(const TZTDocument& ADoc, int32_t AFirst, int32_t& APrevious,
                                TOpenItems& AOpen) {
    const bool list = ADoc.Blocks(AFirst).Kind == mbListItem;
    std::vector<int32_t> members{AFirst};
    int32_t end = AFirst + 1;
    for (int32_t k = end; k < ADoc.Count(); ++k) {
        const TZTBlock& b = ADoc.Blocks(k);
        // An empty quote is left out of a list, but belongs to a quote: whether the
        // quote goes on across it depends on its Joined.
        const bool member = list ? b.Kind == mbListItem : b.Kind == mbQuote && b.Joined;
        if (member) {
            // The normal writer goes on with the list or quote across the blank
            // paragraphs it leaves out; a kept one would end it.
            for (int32_t m = end; m < k; ++m) FSource[size_t(m)] = -1;
            members.push_back(k);
            end = k + 1;
        } else if (!WritesNothing(b) || (!list && b.Kind == mbQuote)) {
            break;
        }
    }
    const int32_t first = FSource[size_t(AFirst)];
    bool keep = first >= 0 && (list ? FMap.StartsList(first) : !ADoc.Blocks(AFirst).Joined);
    for (size_t k = 1; keep && k < members.size(); ++k)
        keep = FSource[size_t(members[k])] == FSource[size_t(members[k - 1])] + 1;
    // Each member is read among the items the members before it leave open.
    const TOpenItems before = AOpen;
    int32_t previous = APrevious;
    for (size_t k = 0; keep && k < members.size(); ++k) {
        const int32_t m = members[k];
        const bool follows = Follows(m, previous);
        keep = AOpen.Reads(ADoc.Blocks(m), FSource[size_t(m)], follows);
        AOpen.Feed(ADoc.Blocks(m), FSource[size_t(m)], follows);
        previous = m;
    }
    if (!keep) AOpen = before;
    for (int32_t m : members) {
        if (!keep) FSource[size_t(m)] = -1;
        if (!Written(ADoc, m)) continue;
        if (!keep) AOpen.Feed(ADoc.Blocks(m), -1, false);
        APrevious = m;
    }
    return end;
}

bool TZTKeptOutput::Written(const TZTDocument& ADoc, int32_t AIndex) const {
    return FSource[size_t(AIndex)] >= 0 || !WritesNothing(ADoc.Blocks(AIndex));
}

bool TZTKeptOutput::ReadsAnywhere(int32_t ASource) const {
    return !FMap.FollowsDefinitions(ASource) && FirstLineIndent(FMap.Block(ASource)) < 4;
}

// Block AIndex keeps its source and follows its source neighbour, APrevious the
// block written before it; the start of the file is the first block's neighbour.
bool TZTKeptOutput::Follows(int32_t AIndex, int32_t APrevious) const {
    const int32_t src = FSource[size_t(AIndex)];
    if (APrevious < 0) return src == 0;
    return src >= 0 && FSource[size_t(APrevious)] >= 0 && FSource[size_t(APrevious)] + 1 == src;
}

bool TZTKeptOutput::Portable(const TZTDocument& ADoc, int32_t AIndex, int32_t APrevious) const {
    const int32_t src = FSource[size_t(AIndex)];
    if (ReadsAnywhere(src)) return true;
    if (FMap.FollowsDefinitions(src)) return false;
    if (ADoc.Blocks(AIndex).Kind != mbCodeBlock) return false;
    if (APrevious < 0) return true;
    switch (ADoc.Blocks(APrevious).Kind) {
    case mbParagraph:
    case mbHeading:
    case mbRule:
    case mbTable:
        return true;
    case mbCodeBlock: {
        const int32_t before = FSource[size_t(APrevious)];
        return before < 0 || FirstLineIndent(FMap.Block(before)) < 4;
    }
    default:
        return false;
    }
}

// Which gaps the blocks as kept will write in place; an unclosed fence at the end
// is written normally when definitions have to follow it.
void TZTKeptOutput::PredictGaps(const TZTDocument& ADoc) {
    for (int pass = 0; pass < 2; ++pass) {
        FGapWritten.assign(size_t(FMap.Count() + 1), false);
        FSourceWritten.assign(size_t(FMap.Count()), false);
        int32_t last = -1; // source of the block written last
        bool any = false;
        for (int32_t i = 0; i < ADoc.Count(); ++i) {
            if (!Written(ADoc, i)) continue;
            const int32_t src = FSource[size_t(i)];
            if (src >= 0 && (any ? last >= 0 && src == last + 1 : src == 0))
                FGapWritten[size_t(src)] = true;
            if (src >= 0) FSourceWritten[size_t(src)] = true;
            last = src;
            any = true;
        }
        const int32_t end = FMap.Count();
        FGapWritten[size_t(end)] = any ? last == end - 1 && last >= 0 : end == 0;
        if (!FMap.EndsOpen() || last != end - 1 || last < 0) return;
        bool dropped = false;
        for (int32_t k = 0; k < FMap.DefinitionCount(); ++k)
            dropped = dropped || !DefinitionWritten(k);
        if (!dropped) return;
        for (int32_t& s : FSource)
            if (s == end - 1) s = -1;
    }
}

// A definition inside a quote or list item is written with its block's source.
bool TZTKeptOutput::DefinitionWritten(int32_t AIndex) const {
    const int32_t gap = FMap.DefinitionGap(AIndex);
    return FMap.DefinitionInBlock(AIndex) ? FSourceWritten[size_t(gap)] : FGapWritten[size_t(gap)];
}

bool TZTKeptOutput::DefinitionsCollide() const {
    TZTLinkRefs inPlace, moved, all;
    bool anyMoved = false;
    for (int32_t k = 0; k < FMap.DefinitionCount(); ++k) {
        const bool written = DefinitionWritten(k);
        AddDefinitions(FMap.Definition(k), written ? inPlace : moved);
        AddDefinitions(FMap.Definition(k), all);
        anyMoved = anyMoved || !written;
    }
    return anyMoved && all.Count() < inPlace.Count() + moved.Count();
}

void TZTKeptOutput::AppendNormal(std::string& AOut, std::string_view APiece) {
    if (FMap.LineBreak() == "\n") {
        AOut += APiece;
        return;
    }
    for (char c : APiece) {
        if (c == '\n')
            AOut += FMap.LineBreak();
        else
            AOut += c;
    }
}

void TZTKeptOutput::Add(std::string& AOut, std::string_view APiece, int ABreaks, int32_t ASource) {
    if (FEmpty) {
        AOut += FMap.ByteOrderMark();
        if (ASource == 0) {
            AOut += FMap.Gap(0);
            FGapWritten[0] = true;
        }
    } else if (ASource >= 0 && FLastSource >= 0 && ASource == FLastSource + 1) {
        AOut += FMap.Gap(ASource);
        FGapWritten[size_t(ASource)] = true;
    } else {
        for (int k = 0; k < ABreaks; ++k) AOut += FMap.LineBreak();
    }
    if (ASource >= 0) {
        AOut += FMap.Block(ASource);
        FSourceWritten[size_t(ASource)] = true;
    } else {
        AppendNormal(AOut, APiece);
    }
    FLastSource = ASource;
    FEmpty = false;
}

void TZTKeptOutput::Finish(std::string& AOut) {
    if (!FMap.Valid()) return;
    const int32_t end = FMap.Count();
    if (FEmpty) AOut += FMap.ByteOrderMark();
    if (FEmpty ? end == 0 : FLastSource == end - 1 && FLastSource >= 0) {
        AOut += FMap.Gap(end);
        FGapWritten[size_t(end)] = true;
    } else if (!FEmpty && FMap.EndsWithBreak()) {
        AOut += FMap.LineBreak();
    }
    bool moved = false;
    for (int32_t k = 0; k < FMap.DefinitionCount(); ++k) {
        if (DefinitionWritten(k)) continue;
        // A blank line first, so the definition starts a paragraph of its own.
        if (AOut.size() > FMap.ByteOrderMark().size()) {
            const char last = AOut.back();
            AOut += FMap.LineBreak();
            if (last != '\n' && last != '\r') AOut += FMap.LineBreak();
        }
        AppendOneLineDefinitions(FMap.Definition(k), FMap.LineBreak(), AOut);
        moved = true;
    }
    if (moved && FMap.EndsWithBreak()) AOut += FMap.LineBreak();
}
