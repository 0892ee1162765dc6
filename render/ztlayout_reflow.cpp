// Re-breaking a long flow after a change. Every line of a long flow keeps a key: a hash
// of everything its breaking reads (the text, the runs' formats and boundaries, what
// images and fields measure, and the flow's width, role and alignment). When the block
// is laid out again, a line of the old layout whose key matches the new content at the
// same place, counted from the start, is kept as it is; one that matches at the same
// distance from the end is kept, moved. Breaking starts one line before the first
// changed line, so that text can move back onto it, and stops as soon as a new line
// starts where a kept line of the end starts: from there on the flow reads exactly what
// it read before. A key press then costs the lines around it, not the whole block.
// Text that repeats may never break in step with the old lines again; there a line broken
// anew takes over the old lines after one with its key found near its place, or repeats
// the lines after an earlier line of its own with its key, as long as the content shows
// what those lines show. A composition is spliced into the lines broken anew.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "model/zttext.h"
#include "render/ztlayout_flow.h"

namespace {

// Flows with fewer lines are broken whole: that is about as fast as taking lines over.
constexpr int32_t KeyedLines = 32;
// How much text (link targets and dead pieces included) a re-broken flow's store may hold
// before the text shown is copied into a store of its own: UTF-8 takes up to four bytes a
// character.
constexpr size_t StoreBytesPerChar = 8;
constexpr size_t StoreSlack = 64 * 1024;

bool IsSeparator(char AChar) {
    return AChar == ' ' || AChar == '\t' || AChar == '\n';
}

// Two neighbouring bytes of one text that belong to the same atom.
bool SameAtom(char ABefore, char AAfter) {
    if (ABefore == ' ') return AAfter == ' ';
    return !IsSeparator(ABefore) && !IsSeparator(AAfter);
}

// The flow's content as items: each run, or the code as one text.
class TFlowText {
public:
    explicit TFlowText(const TZTFlowContent& AContent) : FContent(AContent) {}

    int32_t Count() const {
        if (FContent.IsCode) return 1;
        return FContent.Runs ? FContent.Runs->Count() : 0;
    }
    // Null for code.
    const TZTRun* Run(int32_t AItem) const {
        return FContent.IsCode ? nullptr : &(*FContent.Runs)[AItem];
    }
    bool IsText(int32_t AItem) const {
        return FContent.IsCode || (*FContent.Runs)[AItem].Kind == mrText;
    }
    std::string_view Text(int32_t AItem) const {
        return FContent.IsCode ? FContent.Code : std::string_view((*FContent.Runs)[AItem].Text);
    }

private:
    const TZTFlowContent& FContent;
};

// A place in the content: an item, and for text the byte in it.
struct TCursor {
    int32_t Item = 0;
    size_t Byte = 0;
};

// The bytes of up to ACount code points at the start of AText, counted as ZTUTF8Length
// counts them; how many code points they are.
int64_t TakeChars(std::string_view AText, int64_t ACount, size_t& ABytes) {
    size_t p = 0;
    int64_t n = 0;
    while (n < ACount && p < AText.size()) {
        if (ACount - n >= 8 && p + 8 <= AText.size()) {
            uint64_t eight = 0;
            std::memcpy(&eight, AText.data() + p, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                p += 8;
                n += 8;
                continue;
            }
        }
        int len = 1;
        if (uint8_t(AText[p]) >= 0x80) ZTCodePointAt(AText, int64_t(p) + 1, len);
        p += size_t(std::max(len, 1));
        ++n;
    }
    ABytes = std::min(p, AText.size());
    return n;
}

void Mix(uint64_t& AHash, const void* AData, size_t ASize) {
    AHash = XXH3_64bits_withSeed(AData, ASize, AHash);
}

void MixValue(uint64_t& AHash, int64_t AValue) {
    Mix(AHash, &AValue, sizeof AValue);
}

void MixText(uint64_t& AHash, std::string_view AText) {
    MixValue(AHash, int64_t(AText.size()));
    Mix(AHash, AText.data(), AText.size());
}

// What breaking reads of an item that is not text: its kind, and what its image, field or
// gap measures. Items and pieces of text each mix a header, so that their boundaries count.
void MixItem(uint64_t& AHash, const TFlowText& AText, int32_t AItem, const TZTMetrics& AMetrics) {
    MixValue(AHash, -1);
    const TZTRun* run = AText.Run(AItem);
    if (!run) return;
    MixValue(AHash, run->Kind);
    switch (run->Kind) {
    case mrText: // a piece of text mixes its run with it (MixTextPiece)
        break;
    case mrImage: {
        int32_t w = 0;
        int32_t h = 0;
        MixValue(AHash, AMetrics.ImageSize(std::string(run->Url), w, h));
        for (const int64_t v : {w, h, run->Width, run->Height}) MixValue(AHash, v);
        MixText(AHash, run->Url);
        MixText(AHash, run->Text);
        break;
    }
    case mrField: {
        bool resolved = false;
        MixText(AHash, AMetrics.FieldText(std::string(run->Text), resolved));
        MixValue(AHash, resolved);
        break;
    }
    case mrGap:
        MixText(AHash, run->Text);
        MixText(AHash, run->Value);
        MixValue(AHash, run->Required);
        break;
    case mrBreak:
        break;
    }
}

// A piece of text and what breaking reads of its run (none for code): the format, the
// link, and AInside: whether a line's text starts inside the run (0 or 1; 2 for a later
// piece). Where one line ends and the next begins, that tells whether a word goes on from
// one to the other. One header, so that a line costs few hash rounds.
void MixTextPiece(uint64_t& AHash, const TZTRun* ARun, int64_t AInside, std::string_view AText) {
    const int64_t head[] = {-1, AInside, ARun ? int64_t(ARun->Styles.Bits()) : -1,
                            ARun ? int64_t(ARun->Url.size()) : -1, int64_t(AText.size())};
    Mix(AHash, head, sizeof head);
    if (ARun && !ARun->Url.empty()) Mix(AHash, ARun->Url.data(), ARun->Url.size());
    Mix(AHash, AText.data(), AText.size());
}

// Moves ACursor over up to ACount characters and returns how many it moved; with AHash,
// what breaking reads of them goes into the hash. Afterwards ACursor stands on a
// character or at the end.
int64_t Advance(const TFlowText& AText, TCursor& ACursor, int64_t ACount, uint64_t* AHash,
                const TZTMetrics& AMetrics) {
    int64_t moved = 0;
    while (ACursor.Item < AText.Count()) {
        if (!AText.IsText(ACursor.Item)) {
            if (moved == ACount) break;
            if (AHash) MixItem(*AHash, AText, ACursor.Item, AMetrics);
            ++ACursor.Item;
            ++moved;
            continue;
        }
        const std::string_view text = AText.Text(ACursor.Item);
        if (ACursor.Byte >= text.size()) {
            ++ACursor.Item;
            ACursor.Byte = 0;
            continue;
        }
        if (moved == ACount) break;
        size_t bytes = 0;
        const int64_t got = TakeChars(text.substr(ACursor.Byte), ACount - moved, bytes);
        if (AHash)
            MixTextPiece(*AHash, AText.Run(ACursor.Item), moved == 0 ? ACursor.Byte > 0 : 2,
                         text.substr(ACursor.Byte, bytes));
        ACursor.Byte += bytes;
        moved += got;
    }
    return moved;
}

// A line starting at ACursor starts inside a word too long for a line, cut by the line
// before it.
bool CutsWord(const TFlowText& AText, const TCursor& ACursor) {
    if (ACursor.Item >= AText.Count() || ACursor.Byte == 0 || !AText.IsText(ACursor.Item))
        return false;
    const std::string_view text = AText.Text(ACursor.Item);
    return ACursor.Byte < text.size() && !IsSeparator(text[ACursor.Byte - 1]) &&
           !IsSeparator(text[ACursor.Byte]);
}

} // namespace

namespace {

// The key of a line showing the composition: it matches no content.
constexpr uint64_t NoKey = 0;
// A line broken anew looks this many lines around the place its content had for an old
// line with its key: periodic text may break in step again elsewhere.
constexpr int32_t ChainLook = 64;
// Old lines taken over from a match elsewhere: at least so many, else breaking goes on.
constexpr int32_t ChainMin = 4;

// Replaces AV's elements [AFrom, ATo) by ANew, moving the rest only when the count changes.
template <typename T>
void SpliceRange(std::vector<T>& AV, size_t AFrom, size_t ATo, std::vector<T>&& ANew) {
    const size_t common = std::min(ATo - AFrom, ANew.size());
    std::move(ANew.begin(), ANew.begin() + std::ptrdiff_t(common),
              AV.begin() + std::ptrdiff_t(AFrom));
    if (ANew.size() > common)
        AV.insert(AV.begin() + std::ptrdiff_t(AFrom + common),
                  std::make_move_iterator(ANew.begin() + std::ptrdiff_t(common)),
                  std::make_move_iterator(ANew.end()));
    else
        AV.erase(AV.begin() + std::ptrdiff_t(AFrom + common), AV.begin() + std::ptrdiff_t(ATo));
}

// Moves lines [AFrom, end) of AC and their fragments.
void ShiftLines(TZTContainer& AC, int32_t AFrom, int64_t AChars, int64_t AY, int64_t AFrags) {
    if (AFrom >= AC.LineCount()) return;
    const size_t firstFrag = size_t(AC.Lines[size_t(AFrom)].FirstFrag);
    for (size_t i = size_t(AFrom); i < AC.Lines.size(); ++i) {
        TZTLine& l = AC.Lines[i];
        l.CharStart = ZTClampCoord(l.CharStart + AChars);
        l.CaretEnd = ZTClampCoord(l.CaretEnd + AChars);
        l.Y = ZTClampCoord(l.Y + AY);
        l.FirstFrag = ZTClampCoord(l.FirstFrag + AFrags);
    }
    if (AChars == 0) return;
    for (size_t i = firstFrag; i < AC.Frags.size(); ++i)
        AC.Frags[i].CharStart = ZTClampCoord(AC.Frags[i].CharStart + AChars);
}

int32_t FragStart(const TZTContainer& AC, int32_t ALine) {
    return ALine < AC.LineCount() ? AC.Lines[size_t(ALine)].FirstFrag : AC.FragCount();
}

// Appends lines [AFrom, ATo) of ASource and their fragments to C, moved by AChars
// characters and placed at AY; with ACopy their text goes into C's store.
void AppendLines(TZTContainer& C, const TZTContainer& ASource, int32_t AFrom, int32_t ATo,
                 int64_t AChars, int64_t AY, bool ACopy) {
    if (AFrom >= ATo) return;
    const TZTLine& first = ASource.Lines[size_t(AFrom)];
    const int64_t dy = AY - first.Y;
    const int64_t dFrag = int64_t(C.FragCount()) - first.FirstFrag;
    const size_t fragEnd = ATo < ASource.LineCount() ? size_t(ASource.Lines[size_t(ATo)].FirstFrag)
                                                     : ASource.Frags.size();
    for (int32_t i = AFrom; i < ATo; ++i) {
        TZTLine l = ASource.Lines[size_t(i)];
        l.CharStart = ZTClampCoord(l.CharStart + AChars);
        l.CaretEnd = ZTClampCoord(l.CaretEnd + AChars);
        l.Y = ZTClampCoord(l.Y + dy);
        l.FirstFrag = ZTClampCoord(l.FirstFrag + dFrag);
        C.Lines.push_back(l);
    }
    if (ACopy && C.Texts.Bytes() == 0) {
        size_t bytes = 0;
        for (size_t i = size_t(first.FirstFrag); i < fragEnd; ++i)
            bytes += ASource.Frags[i].Text.size() + ASource.Frags[i].Url.size();
        C.Texts.Reset(bytes);
    }
    for (size_t i = size_t(first.FirstFrag); i < fragEnd; ++i) {
        TZTFragment f = ASource.Frags[i];
        f.CharStart = ZTClampCoord(f.CharStart + AChars);
        if (ACopy) {
            const std::string_view url = C.Frags.empty() ? std::string_view() : C.Frags.back().Url;
            f.Text = f.Kind == mfkBreak ? f.Text : C.Texts.Add(f.Text);
            f.Url = url == f.Url ? url : C.Texts.Add(f.Url);
        }
        C.Frags.push_back(f);
    }
    if (!ASource.LineKeys.empty())
        C.LineKeys.insert(C.LineKeys.end(), ASource.LineKeys.begin() + AFrom,
                          ASource.LineKeys.begin() + ATo);
}

} // namespace

TZTLineRange ZTLinesHolding(const TZTContainer& C, TZTSplicedRange ARange) {
    TZTLineRange r;
    if (ARange.Count <= 0) return r;
    const int64_t end = int64_t(ARange.At) + ARange.Count;
    while (r.First < C.LineCount() &&
           int64_t(C.Lines[size_t(r.First)].CharStart) + C.Lines[size_t(r.First)].CharCount <=
               ARange.At)
        ++r.First;
    r.End = r.First;
    while (r.End < C.LineCount() && C.Lines[size_t(r.End)].CharStart < end) ++r.End;
    return r;
}

bool TZTLineFlow::ShowsPreedit(const TZTContainer& C) const {
    return FSplice.Preedit && C.Row == FSplice.Row && C.Col == FSplice.Col;
}

TZTSplicedRange TZTLineFlow::ShownComposition(const TZTContainer& C, TZTSplicedRange ASpliced,
                                              int64_t AAtomsAt) const {
    if (!ShowsPreedit(C)) return {};
    // Inside a gap the composition changes the gap's chip, one character.
    if (FSplice.Preedit->ChipIndex >= 0)
        return {ZTClampCoord(std::max(FSplice.Preedit->Pos.Offset, 0) - AAtomsAt), 1};
    return ASpliced;
}

uint64_t TZTLineFlow::FlowSeed(const TZTFlowContent& AContent, int32_t AWidth, TZTFontRole ARole,
                               bool ABold, TZTAlign AAlign) const {
    const int64_t values[] = {AWidth,
                              ARole,
                              ABold,
                              AAlign,
                              AContent.IsCode,
                              FParams.TabSize,
                              FParams.LineGap,
                              FParams.ImagePad,
                              FParams.ImageScale};
    return XXH3_64bits(values, sizeof values);
}

void TZTLineFlow::KeyLines(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed,
                           TZTLineRange AShown) const {
    C.LineKeys.clear();
    if (C.LineCount() < KeyedLines) return;
    const TFlowText text(AContent);
    TCursor at;
    C.LineKeys.reserve(C.Lines.size());
    for (const TZTLine& line : C.Lines) {
        uint64_t key = ASeed;
        Advance(text, at, line.CharCount, &key, FMetrics);
        C.LineKeys.push_back(key);
    }
    for (int32_t i = AShown.First; i < AShown.End; ++i) C.LineKeys[size_t(i)] = NoKey;
}

// One re-break of a long flow. The new lines are the head's first lines, then stretches
// broken anew and runs of old lines of the tail taken over, each moved as a whole.
class TZTReflow {
public:
    TZTReflow(const TZTLineFlow& AFlow, TZTContainer& C, const TZTFlowContent& AContent,
              uint64_t ASeed, int32_t AWidth, TZTFontRole ARole, bool ABold, TZTAlign AAlign)
        : FFlow(AFlow), C(C), FContent(AContent), FText(AContent), FSeed(ASeed), FWidth(AWidth),
          FRole(ARole), FBold(ABold), FAlign(AAlign) {}

    bool Run();

private:
    // A stretch of the new lines: broken anew (its offsets counted from At), or old
    // lines [From, To) of the tail moved by Shift characters.
    struct TPiece {
        TZTContainer Fresh;
        int64_t At = 0;
        bool Old = false;
        int32_t From = 0;
        int32_t To = 0;
        int64_t Shift = 0;
    };
    // Old lines found to go on where a line broken anew ends.
    struct TChain {
        int32_t From = 0;
        int32_t To = 0;
        int64_t Shift = 0;
        int64_t Resume = 0; // where breaking goes on
        TCursor ResumeAt;
    };

    TZTContainer* Usable(TZTContainer* D) const {
        const bool keyed = D && !D->LineKeys.empty() && D->LineKeys.size() == D->Lines.size();
        return keyed && D->Width == FWidth && D->Align == FAlign ? D : nullptr;
    }
    // The key of ACount characters from ACursor on; AWhole tells whether there were so many.
    uint64_t KeyAt(TCursor& ACursor, int64_t ACount, bool& AWhole) const {
        uint64_t key = FSeed;
        AWhole = Advance(FText, ACursor, ACount, &key, FFlow.FMetrics) == ACount;
        return key;
    }
    void MatchHead();
    void MatchTail();
    bool AtomsFrom(TCursor ACursor, int64_t AChars, TZTAtoms& AAtoms) const;
    int32_t KeptAt(int64_t AOffset) const;
    bool BreakFresh();
    // Why breaking a piece stopped before the content's end.
    struct TStop {
        int32_t Sync = -1; // the kept tail takes over from this line
        bool Chained = false;
        TChain Chain;
        bool Repeated = false; // lines repeated up to Resume
        int64_t Resume = 0;
        TCursor ResumeAt;
    };
    bool BreakPiece(TPiece& APiece, const TCursor& AFrom, bool AComposed, TStop& AStop);
    void Repeat(TPiece& APiece, int32_t APeriod, TCursor& ACursor, int32_t& ASync) const;
    bool FindChain(uint64_t AKey, int64_t AEnd, const TCursor& AAt, TChain& AChain);
    int32_t KeptBefore(const std::vector<TCursor>& AStarts, int32_t AFirst,
                       int32_t AVerified) const;
    // AChecked: how many old lines were compared.
    bool TryChain(int32_t AMatch, int64_t AEnd, const TCursor& AAt, TChain& AChain,
                  int64_t& AChecked) const;
    bool Assemble();
    bool SpliceInPlace();
    bool CopyTogether();

    const TZTLineFlow& FFlow;
    TZTContainer& C;
    const TZTFlowContent& FContent;
    const TFlowText FText;
    const uint64_t FSeed;
    const int32_t FWidth;
    const TZTFontRole FRole;
    const bool FBold;
    const TZTAlign FAlign;
    TZTContainer* FHead = nullptr;
    TZTContainer* FTail = nullptr;
    std::vector<TCursor> FStarts{1}; // FStarts[i]: where head line i starts in the content
    int32_t FKeep = 0;               // head lines kept
    int64_t FFrom = 0;               // where breaking starts
    int64_t FTotal = 0;              // characters of the content
    int64_t FComposedAt = -1;        // where the composition stands, or -1
    int32_t FTailCount = 0;
    int64_t FDelta = 0;       // the content's change of length
    int32_t FFirstKept = 0;   // tail lines from here on show their content, moved by FDelta
    int32_t FTailFrom = 0;    // the tail lines taken over at the end
    int64_t FChangeEnd = 0;   // from here on the content is the tail's, moved by FDelta
    int64_t FChainBudget = 0; // old lines that may still be compared looking for chains
    std::vector<TPiece> FPieces;
};

void TZTReflow::MatchHead() {
    // The head: lines showing the same content at the same place, ending before the
    // composition if there is one.
    int32_t same = 0;
    for (; FHead && same < FHead->LineCount(); ++same) {
        const TZTLine& line = FHead->Lines[size_t(same)];
        if (FComposedAt >= 0 && int64_t(line.CharStart) + line.CharCount > FComposedAt) break;
        TCursor at = FStarts.back();
        bool whole = false;
        if (KeyAt(at, line.CharCount, whole) != FHead->LineKeys[size_t(same)] || !whole) break;
        FStarts.push_back(at);
    }
    // Breaking starts a line before the first changed one, so that text can move back
    // onto it, and before any line that a cut word reaches into.
    FKeep = std::max(same - 1, 0);
    while (FKeep > 0 &&
           (CutsWord(FText, FStarts[size_t(FKeep)]) || CutsWord(FText, FStarts[size_t(FKeep) + 1])))
        --FKeep;
    FFrom = FKeep > 0 ? FHead->Lines[size_t(FKeep)].CharStart : 0;
    const int64_t headChars = same > 0 ? int64_t(FHead->Lines[size_t(same - 1)].CharStart) +
                                             FHead->Lines[size_t(same - 1)].CharCount
                                       : 0;
    TCursor end = FStarts.back();
    FTotal = headChars + Advance(FText, end, INT64_MAX, nullptr, FFlow.FMetrics);
    if (FComposedAt >= 0) FComposedAt = std::min(FComposedAt, FTotal);
}

void TZTReflow::MatchTail() {
    // The tail: lines showing the same content at the same distance from the end.
    FTailCount = FTail ? FTail->LineCount() : 0;
    FDelta = FTail ? FTotal - FTail->CharCount : 0;
    FFirstKept = FTailCount;
    FChangeEnd = FTotal;
    // Looking for chains compares at most about two walks over the tail.
    FChainBudget = 2 * int64_t(FTailCount) + ChainLook;
    if (!FTail) return;
    const auto after = std::upper_bound(
        FTail->Lines.begin(), FTail->Lines.end(), FFrom - FDelta,
        [](int64_t AOffset, const TZTLine& ALine) { return AOffset < ALine.CharStart; });
    int32_t k = int32_t(after - FTail->Lines.begin());
    if (FTail == FHead) k = std::max(k, FKeep);
    if (k >= FTailCount) return;
    TCursor at = FStarts[size_t(FKeep)];
    Advance(FText, at, FTail->Lines[size_t(k)].CharStart + FDelta - FFrom, nullptr, FFlow.FMetrics);
    FFirstKept = k;
    for (; k < FTailCount; ++k) {
        bool whole = false;
        if (KeyAt(at, FTail->Lines[size_t(k)].CharCount, whole) != FTail->LineKeys[size_t(k)] ||
            !whole)
            FFirstKept = k + 1;
    }
    if (FFirstKept < FTailCount) FChangeEnd = FTail->Lines[size_t(FFirstKept)].CharStart + FDelta;
}

// Whole atoms from ACursor on, covering at least AChars characters; true when they reach
// the end of the content.
bool TZTReflow::AtomsFrom(TCursor ACursor, int64_t AChars, TZTAtoms& AAtoms) const {
    static const std::string NoUrl;
    const TZTFontSpec base = ZTFontSpec(FRole, FBold, false, false, false);
    int64_t covered = 0;
    const TZTMetrics& metrics = FFlow.FMetrics;
    Advance(FText, ACursor, 0, nullptr, metrics);
    while (ACursor.Item < FText.Count() && covered < AChars) {
        if (!FText.IsText(ACursor.Item)) {
            FFlow.AddRunAtoms(*FText.Run(ACursor.Item), {}, FRole, FBold, FWidth, AAtoms);
            ++covered;
            ++ACursor.Item;
            continue;
        }
        const std::string_view rest = FText.Text(ACursor.Item).substr(ACursor.Byte);
        size_t bytes = 0;
        covered += TakeChars(rest, AChars - covered, bytes);
        while (bytes > 0 && bytes < rest.size() && SameAtom(rest[bytes - 1], rest[bytes])) ++bytes;
        const std::string_view piece = rest.substr(0, bytes);
        if (FContent.IsCode)
            FFlow.AddText(piece, base, base, false, false, NoUrl, AAtoms);
        else
            FFlow.AddRunAtoms(*FText.Run(ACursor.Item), piece, FRole, FBold, FWidth, AAtoms);
        ACursor.Byte += bytes;
        Advance(FText, ACursor, 0, nullptr, metrics);
    }
    Advance(FText, ACursor, 0, nullptr, metrics);
    return ACursor.Item >= FText.Count();
}

// The kept tail line that starts at AOffset of the new content, or -1.
int32_t TZTReflow::KeptAt(int64_t AOffset) const {
    if (!FTail) return -1;
    const auto first = FTail->Lines.begin() + FFirstKept;
    const auto at = std::lower_bound(
        first, FTail->Lines.end(), AOffset - FDelta,
        [](const TZTLine& ALine, int64_t AValue) { return ALine.CharStart < AValue; });
    return at != FTail->Lines.end() && at->CharStart == AOffset - FDelta
               ? int32_t(at - FTail->Lines.begin())
               : -1;
}

// Old lines from AMatch + 1 on, whose line AMatch has the content of the line just
// broken that ends at AEnd, as long as they show the content from there on.
bool TZTReflow::TryChain(int32_t AMatch, int64_t AEnd, const TCursor& AAt, TChain& AChain,
                         int64_t& AChecked) const {
    const int32_t first = AMatch + 1;
    const int64_t shift = AEnd - FTail->Lines[size_t(first)].CharStart;
    std::vector<TCursor> starts{AAt};
    int32_t k = first;
    for (; k < FTailCount; ++k) {
        TCursor at = starts.back();
        bool whole = false;
        if (KeyAt(at, FTail->Lines[size_t(k)].CharCount, whole) != FTail->LineKeys[size_t(k)] ||
            !whole)
            break;
        starts.push_back(at);
    }
    AChecked = k - first + 1;
    const bool toTheEnd = k == FTailCount && FTail->CharCount + shift == FTotal;
    AChain.To = toTheEnd ? FTailCount : KeptBefore(starts, first, k);
    if (AChain.To - first < ChainMin) return false;
    AChain.From = first;
    AChain.Shift = shift;
    if (!toTheEnd) {
        AChain.Resume = FTail->Lines[size_t(AChain.To)].CharStart + shift;
        AChain.ResumeAt = starts[size_t(AChain.To - first)];
    }
    return true;
}

// Of lines [AFirst, AVerified), which show the content from AStarts[0] on (AStarts[n]:
// where line AFirst + n starts), those that stay: the break after the last of them read
// the first atom of the line after it, and that atom must lie whole in verified lines.
int32_t TZTReflow::KeptBefore(const std::vector<TCursor>& AStarts, int32_t AFirst,
                              int32_t AVerified) const {
    int32_t to = AVerified - 1;
    while (to > AFirst && CutsWord(FText, AStarts[size_t(to + 1 - AFirst)])) --to;
    return std::max(to, AFirst);
}

bool TZTReflow::FindChain(uint64_t AKey, int64_t AEnd, const TCursor& AAt, TChain& AChain) {
    // Before the end of the change the content is new: old lines show it only by chance.
    if (!FTail || AEnd < FChangeEnd) return false;
    // The old line that ended about here, then outwards.
    const auto near = std::upper_bound(
        FTail->Lines.begin(), FTail->Lines.end(), AEnd - FDelta,
        [](int64_t AOffset, const TZTLine& ALine) { return AOffset < ALine.CharStart; });
    const int32_t mid = int32_t(near - FTail->Lines.begin()) - 1;
    for (int32_t d = 0; d < ChainLook && FChainBudget > 0; ++d) {
        for (const int32_t m : {mid - d, mid + d + 1}) {
            if (m < 0 || m + 1 >= FTailCount || FTail->LineKeys[size_t(m)] != AKey) continue;
            int64_t checked = 0;
            if (TryChain(m, AEnd, AAt, AChain, checked)) return true;
            FChainBudget -= checked;
        }
    }
    return false;
}

// Appends to APiece the lines that repeat the APeriod lines before them, as long as the
// content from ACursor (the end of its last line) on repeats theirs; a kept tail line
// where a repeated line would start ends the repetition there (ASync). Afterwards ACursor
// stands where breaking goes on.
void TZTReflow::Repeat(TPiece& APiece, int32_t APeriod, TCursor& ACursor, int32_t& ASync) const {
    TZTContainer& f = APiece.Fresh;
    const int32_t first = f.LineCount();
    std::vector<TCursor> starts{ACursor};
    for (int32_t k = first;; ++k) {
        const int32_t s = first - APeriod + (k - first) % APeriod;
        const TZTLine src = f.Lines[size_t(s)];
        TCursor next = starts.back();
        bool whole = false;
        if (KeyAt(next, src.CharCount, whole) != f.LineKeys[size_t(s)] || !whole) break;
        // A kept tail line where this one would start takes over: from there on the
        // content is what the tail's lines show, to its end.
        const int64_t start = int64_t(f.Lines.back().CharStart) + f.Lines.back().CharCount;
        ASync = KeptAt(APiece.At + start);
        if (ASync >= 0) {
            ACursor = starts.back();
            return;
        }
        const int64_t shift = start - src.CharStart;
        TZTLine l = src;
        l.CharStart = ZTClampCoord(start);
        l.CaretEnd = ZTClampCoord(l.CaretEnd + shift);
        l.Y = f.Height;
        l.FirstFrag = f.FragCount();
        for (int32_t i = src.FirstFrag; i < src.FirstFrag + src.FragCount; ++i) {
            TZTFragment frag = f.Frags[size_t(i)];
            frag.CharStart = ZTClampCoord(frag.CharStart + shift);
            f.Frags.push_back(frag);
        }
        f.Lines.push_back(l);
        f.LineKeys.push_back(f.LineKeys[size_t(s)]);
        f.Height = ZTClampCoord(int64_t(f.Height) + l.Height);
        starts.push_back(next);
    }
    // Where the content stops repeating, the lines whose breaks read it are broken anew.
    const int32_t kept = KeptBefore(starts, first, f.LineCount());
    while (f.LineCount() > kept) {
        f.Height = ZTClampCoord(int64_t(f.Height) - f.Lines.back().Height);
        f.Frags.resize(size_t(f.Lines.back().FirstFrag));
        f.Lines.pop_back();
        f.LineKeys.pop_back();
    }
    f.CharCount = f.Lines.back().CharStart + f.Lines.back().CharCount;
    ACursor = starts[size_t(kept - first)];
}

// Breaks the content from AFrom on (APiece.At) until a line starts where old lines take
// over, lines start to repeat, or the content ends. False when the content is not what
// it seemed.
bool TZTReflow::BreakPiece(TPiece& APiece, const TCursor& AFrom, bool AComposed, TStop& AStop) {
    const int64_t at = APiece.At;
    const int64_t lineChars =
        std::max<int64_t>(FTail ? FTail->CharCount / std::max(FTailCount, 1) : 0, 16);
    // The composition, in the atoms' offsets: the characters spliced in, and those whose
    // lines show it.
    TZTSplicedRange spliced;
    TZTSplicedRange shown;
    const auto docOffset = [&](int64_t AOffset) {
        if (AOffset <= spliced.At) return AOffset;
        return AOffset >= int64_t(spliced.At) + spliced.Count ? AOffset - spliced.Count
                                                              : int64_t(spliced.At);
    };
    TZTContainer& fresh = APiece.Fresh;
    TCursor lineAt = AFrom;
    int64_t settled = 0;
    // The key of a line: what it shows of the content, unless it shows the composition.
    const auto keyLine = [&](int64_t AStart, int64_t AEnd) {
        const int64_t chars = docOffset(AEnd) - docOffset(AStart);
        if (AStart < settled && AEnd > shown.At) {
            Advance(FText, lineAt, chars, nullptr, FFlow.FMetrics);
            return NoKey;
        }
        bool whole = false;
        return KeyAt(lineAt, chars, whole);
    };
    // Whether the content from ACursor on repeats the APeriod lines up to line ALast for
    // a few lines.
    const auto repeats = [&](int32_t ALast, int32_t APeriod, TCursor ACursor) {
        for (int32_t n = 0; n < ChainMin; ++n) {
            const int32_t s = ALast + 1 - APeriod + n % APeriod;
            bool whole = false;
            if (KeyAt(ACursor, fresh.Lines[size_t(s)].CharCount, whole) !=
                    fresh.LineKeys[size_t(s)] ||
                !whole)
                return false;
        }
        return true;
    };
    std::unordered_map<uint64_t, int32_t> seen;
    int32_t period = 0;
    for (int64_t reach = 2;; reach *= 8) {
        const int64_t upto = FFirstKept + reach;
        int64_t target =
            std::max(at + reach * lineChars,
                     upto < FTailCount ? FTail->Lines[size_t(upto)].CharStart + FDelta : 0);
        if (AComposed) target = std::max(target, FComposedAt + 1);
        target = std::min(target, FTotal);
        TZTAtoms atoms;
        const bool whole = AtomsFrom(AFrom, target - at, atoms);
        if (AComposed) {
            spliced =
                FFlow.SplicePreedit(C, atoms, ZTFontSpec(FRole, FBold, false, false, false), at);
            shown = FFlow.ShownComposition(C, spliced, at);
        }
        settled = int64_t(shown.At) + shown.Count;
        lineAt = AFrom;
        int64_t lineEnd = 0;
        AStop = {};
        period = 0;
        seen.clear();
        fresh.LineKeys.clear();
        FFlow.FlowAtoms(fresh, atoms, FWidth, FRole, FAlign, [&](int32_t AEnd) {
            const uint64_t key = keyLine(lineEnd, AEnd);
            fresh.LineKeys.push_back(key);
            lineEnd = AEnd;
            // Old lines take over only after the composition.
            if (AEnd < settled || key == NoKey) return false;
            const int64_t end = at + docOffset(AEnd);
            AStop.Sync = KeptAt(end);
            if (AStop.Sync >= 0) return true;
            AStop.Chained = FindChain(key, end, lineAt, AStop.Chain);
            if (AStop.Chained) return true;
            const int32_t last = int32_t(fresh.LineKeys.size()) - 1;
            const auto [it, added] = seen.try_emplace(key, last);
            if (added) return false;
            const int32_t earlier = std::exchange(it->second, last);
            if (repeats(last, last - earlier, lineAt)) period = last - earlier;
            return period > 0;
        });
        if (AStop.Sync >= 0 || AStop.Chained || period > 0 || whole) break;
        // Atoms up to the end that do not reach it: the content is not what it seemed.
        if (target == FTotal) return false;
    }
    // The last line ended with the content.
    for (size_t i = fresh.LineKeys.size(); i < fresh.Lines.size(); ++i) {
        const TZTLine& l = fresh.Lines[i];
        fresh.LineKeys.push_back(keyLine(l.CharStart, int64_t(l.CharStart) + l.CharCount));
    }
    FFlow.UnsplicePreedit(fresh, spliced);
    if (period > 0) {
        AStop.ResumeAt = lineAt;
        Repeat(APiece, period, AStop.ResumeAt, AStop.Sync);
        AStop.Repeated = AStop.Sync < 0;
        AStop.Resume = at + fresh.CharCount;
    }
    return true;
}

// Breaks from the first changed line on until the kept tail takes over or the content
// ends, taking over runs of old lines found elsewhere and repeating lines on the way.
bool TZTReflow::BreakFresh() {
    TCursor from = FStarts[size_t(FKeep)];
    int64_t at = FFrom;
    bool composed = FComposedAt >= 0;
    FTailFrom = FTailCount;
    for (;;) {
        FPieces.emplace_back().At = at;
        TStop stop;
        if (!BreakPiece(FPieces.back(), from, composed, stop)) return false;
        composed = false;
        if (stop.Sync >= 0) {
            FTailFrom = stop.Sync;
            return true;
        }
        if (stop.Chained) {
            TPiece& old = FPieces.emplace_back();
            old.Old = true;
            old.From = stop.Chain.From;
            old.To = stop.Chain.To;
            old.Shift = stop.Chain.Shift;
            if (stop.Chain.To == FTailCount) return true;
            at = stop.Chain.Resume;
            from = stop.Chain.ResumeAt;
        } else if (stop.Repeated) {
            at = stop.Resume;
            from = stop.ResumeAt;
        } else {
            return true;
        }
    }
}

// The common case, one stretch broken anew between head and tail lines of one container:
// the lines around it stay where they are in memory and move only their numbers.
bool TZTReflow::SpliceInPlace() {
    TZTContainer& fresh = FPieces.front().Fresh;
    const int64_t at = FPieces.front().At;
    const int64_t tailChars =
        FTailFrom < FTailCount ? FTail->CharCount - FTail->Lines[size_t(FTailFrom)].CharStart : 0;
    if (at + fresh.CharCount + tailChars != FTotal) return false;
    const int32_t headFrags = FragStart(*FHead, FKeep);
    const int32_t tailFrags = FragStart(*FTail, FTailFrom);
    const int64_t top = FKeep > 0 ? FHead->Lines[size_t(FKeep)].Y : 0;
    ShiftLines(fresh, 0, at, top, headFrags);
    if (FTailFrom < FTailCount) {
        const TZTLine& first = FTail->Lines[size_t(FTailFrom)];
        ShiftLines(*FTail, FTailFrom, FDelta, top + fresh.Height - first.Y,
                   int64_t(headFrags) + fresh.FragCount() - first.FirstFrag);
    }
    C.Texts = std::move(FHead->Texts);
    C.Texts.Adopt(std::move(fresh.Texts));
    C.Lines = std::move(FHead->Lines);
    C.Frags = std::move(FHead->Frags);
    C.LineKeys = std::move(FHead->LineKeys);
    SpliceRange(C.Lines, size_t(FKeep), size_t(FTailFrom), std::move(fresh.Lines));
    SpliceRange(C.Frags, size_t(headFrags), size_t(tailFrags), std::move(fresh.Frags));
    SpliceRange(C.LineKeys, size_t(FKeep), size_t(FTailFrom), std::move(fresh.LineKeys));
    return true;
}

// Any other case: the lines are put together anew from the head's, the stretches broken
// anew or repeated, the old lines taken over and the tail's.
bool TZTReflow::CopyTogether() {
    TZTContainer out;
    size_t lines = size_t(FKeep) + size_t(FTailCount - FTailFrom);
    for (const TPiece& p : FPieces) lines += p.Old ? size_t(p.To - p.From) : p.Fresh.Lines.size();
    out.Lines.reserve(lines);
    out.LineKeys.reserve(lines);
    const size_t headFrags = FKeep > 0 ? size_t(FHead->Lines[size_t(FKeep)].FirstFrag) : size_t(0);
    out.Frags.reserve(headFrags + (FTail ? FTail->Frags.size() : 0) + 64);
    // A tail whose store goes to another block gives a copy of the text taken.
    const bool copyTail = FFlow.FDonors.Shared;
    if (FKeep > 0) AppendLines(out, *FHead, 0, FKeep, 0, 0, false);
    int64_t y = FKeep > 0 ? FHead->Lines[size_t(FKeep)].Y : 0;
    const auto append = [&](const TZTContainer& ASource, int32_t AFrom, int32_t ATo, int64_t AChars,
                            bool ACopy) {
        if (AFrom >= ATo) return;
        AppendLines(out, ASource, AFrom, ATo, AChars, y, ACopy);
        const TZTLine& last = ASource.Lines[size_t(ATo - 1)];
        y += int64_t(last.Y) + last.Height - ASource.Lines[size_t(AFrom)].Y;
    };
    for (const TPiece& p : FPieces) {
        if (p.Old)
            append(*FTail, p.From, p.To, p.Shift, copyTail);
        else
            append(p.Fresh, 0, p.Fresh.LineCount(), p.At, false);
    }
    if (FTail) append(*FTail, FTailFrom, FTailCount, FDelta, copyTail);
    // Lines that do not add up to the content: the flow is broken whole instead, and the
    // donors keep their stores for the blocks that share them.
    if (out.Lines.empty()) return false;
    const TZTLine& last = out.Lines.back();
    if (int64_t(last.CharStart) + last.CharCount != FTotal) return false;
    // The kept fragments show text held by the donors' stores: those stores move along.
    if (FHead) C.Texts = std::move(FHead->Texts);
    for (TPiece& p : FPieces) C.Texts.Adopt(std::move(p.Fresh.Texts));
    if (FTail && FTail != FHead && !copyTail) C.Texts.Adopt(std::move(FTail->Texts));
    C.Texts.Adopt(std::move(out.Texts));
    C.Lines = std::move(out.Lines);
    C.Frags = std::move(out.Frags);
    C.LineKeys = std::move(out.LineKeys);
    return true;
}

bool TZTReflow::Assemble() {
    const bool inPlace = FHead && FHead == FTail && FPieces.size() == 1;
    if (!(inPlace ? SpliceInPlace() : CopyTogether()) || C.Lines.empty()) return false;
    C.Height = ZTClampCoord(int64_t(C.Lines.back().Y) + C.Lines.back().Height);
    C.CharCount = ZTClampCoord(FTotal);
    if (C.LineCount() < KeyedLines) C.LineKeys.clear();
    // Text of replaced lines stays in the stores until it outweighs the text shown: then
    // the text shown is copied into a store of its own, so a long session stays bounded
    // (not while a later block still copies text out of the store).
    const bool lent = FFlow.FDonors.Shared && FHead;
    if (!lent && C.Texts.Bytes() > StoreBytesPerChar * size_t(FTotal) + StoreSlack) {
        TZTContainer compact;
        AppendLines(compact, C, 0, C.LineCount(), 0, 0, true);
        C.Texts = std::move(compact.Texts);
        C.Frags = std::move(compact.Frags);
    }
    return true;
}

bool TZTReflow::Run() {
    FHead = Usable(FFlow.FDonors.Head);
    FTail = Usable(FFlow.FDonors.Tail);
    if (!FHead && !FTail) return false;
    if (FFlow.ShowsPreedit(C)) FComposedAt = std::max(FFlow.FSplice.Preedit->Pos.Offset, 0);
    MatchHead();
    MatchTail();
    if (FKeep == 0 && FFirstKept == FTailCount) return false;
    if (BreakFresh() && Assemble()) return true;
    C.Reset();
    return false;
}

bool TZTLineFlow::Reflow(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed,
                         int32_t AWidth, TZTFontRole ARole, bool ABold, TZTAlign AAlign) const {
    return TZTReflow(*this, C, AContent, ASeed, AWidth, ARole, ABold, AAlign).Run();
}
