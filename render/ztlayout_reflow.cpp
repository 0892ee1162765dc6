// Re-breaking a long flow after a change. Every line of a long flow keeps a key: a hash
// of everything its breaking reads (the text, the runs' formats and boundaries, what
// images and fields measure, and the flow's width, role and alignment). When the block
// is laid out again, a line of the old layout whose key matches the new content at the
// same place, counted from the start, is kept as it is; one that matches at the same
// distance from the end is kept, moved. Breaking starts one line before the first
// changed line, so that text can move back onto it, and stops as soon as a new line
// starts where a kept line of the end starts: from there on the flow reads exactly what
// it read before. A key press then costs the lines around it, not the whole block.
#include <algorithm>
#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "model/zttext.h"
#include "render/ztlayout_flow.h"

namespace {

// Flows with fewer lines are broken whole: that is about as fast as taking lines over.
constexpr int32_t KeyedLines = 32;
// How much text (link targets and dead pieces included) a re-broken flow's store may hold
// before the flow is broken whole again: UTF-8 takes up to four bytes a character.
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

// What breaking reads of an item besides its text: its kind and format, and what its
// image or field measures. Mixed in at every piece, so that the pieces' boundaries count.
void MixItem(uint64_t& AHash, const TFlowText& AText, int32_t AItem, const TZTMetrics& AMetrics) {
    MixValue(AHash, -1);
    const TZTRun* run = AText.Run(AItem);
    if (!run) return;
    MixValue(AHash, run->Kind);
    switch (run->Kind) {
    case mrText:
        MixValue(AHash, run->Styles.Bits());
        MixText(AHash, run->Url);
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
        if (AHash) {
            MixItem(*AHash, AText, ACursor.Item, AMetrics);
            Mix(*AHash, text.data() + ACursor.Byte, bytes);
        }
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

template <typename T> void AppendRange(std::vector<T>& AV, std::vector<T>& ASource, size_t AFrom) {
    AV.insert(AV.end(), std::make_move_iterator(ASource.begin() + std::ptrdiff_t(AFrom)),
              std::make_move_iterator(ASource.end()));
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

} // namespace

bool TZTLineFlow::ShowsPreedit(const TZTContainer& C) const {
    return FSplice.Preedit && C.Row == FSplice.Row && C.Col == FSplice.Col;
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

void TZTLineFlow::KeyLines(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed) const {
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
}

bool TZTLineFlow::Reflow(TZTContainer& C, const TZTFlowContent& AContent, uint64_t ASeed,
                         int32_t AWidth, TZTFontRole ARole, bool ABold, TZTAlign AAlign) const {
    const auto usable = [&](TZTContainer* D) {
        const bool keyed = D && !D->LineKeys.empty() && D->LineKeys.size() == D->Lines.size();
        return keyed && D->Width == AWidth && D->Align == AAlign ? D : nullptr;
    };
    TZTContainer* head = usable(FDonors.Head);
    TZTContainer* tail = usable(FDonors.Tail);
    if (!head && !tail) return false;
    const TFlowText text(AContent);
    // The key of ACount characters from ACursor on; AWhole tells whether there were so many.
    const auto keyAt = [&](TCursor& ACursor, int32_t ACount, bool& AWhole) {
        uint64_t key = ASeed;
        AWhole = Advance(text, ACursor, ACount, &key, FMetrics) == ACount;
        return key;
    };

    // The head: lines showing the same content at the same place. starts[i] is where
    // line i starts in the new content.
    std::vector<TCursor> starts(1);
    int32_t same = 0;
    for (; head && same < head->LineCount(); ++same) {
        TCursor at = starts.back();
        bool whole = false;
        if (keyAt(at, head->Lines[size_t(same)].CharCount, whole) != head->LineKeys[size_t(same)] ||
            !whole)
            break;
        starts.push_back(at);
    }
    // Breaking starts a line before the first changed one, so that text can move back
    // onto it, and before any line that a cut word reaches into.
    int32_t keep = std::max(same - 1, 0);
    while (keep > 0 &&
           (CutsWord(text, starts[size_t(keep)]) || CutsWord(text, starts[size_t(keep) + 1])))
        --keep;
    const int64_t from = keep > 0 ? head->Lines[size_t(keep)].CharStart : 0;
    const int64_t headChars = same > 0 ? int64_t(head->Lines[size_t(same - 1)].CharStart) +
                                             head->Lines[size_t(same - 1)].CharCount
                                       : 0;
    TCursor end = starts.back();
    const int64_t total = headChars + Advance(text, end, INT64_MAX, nullptr, FMetrics);

    // The tail: lines showing the same content at the same distance from the end; it
    // keeps its lines from firstKept on.
    const int32_t tailCount = tail ? tail->LineCount() : 0;
    const int64_t delta = tail ? total - tail->CharCount : 0;
    int32_t firstKept = tailCount;
    if (tail) {
        const auto after = std::upper_bound(
            tail->Lines.begin(), tail->Lines.end(), from - delta,
            [](int64_t AOffset, const TZTLine& ALine) { return AOffset < ALine.CharStart; });
        int32_t k = int32_t(after - tail->Lines.begin());
        if (tail == head) k = std::max(k, keep);
        if (k < tailCount) {
            TCursor at = starts[size_t(keep)];
            Advance(text, at, tail->Lines[size_t(k)].CharStart + delta - from, nullptr, FMetrics);
            firstKept = k;
            for (; k < tailCount; ++k) {
                bool whole = false;
                if (keyAt(at, tail->Lines[size_t(k)].CharCount, whole) !=
                        tail->LineKeys[size_t(k)] ||
                    !whole)
                    firstKept = k + 1;
            }
        }
    }
    if (keep == 0 && firstKept == tailCount) return false;

    // Whole atoms from ACursor on, covering at least AChars characters; true when they
    // reach the end of the content.
    const auto atomsFrom = [&](TCursor ACursor, int64_t AChars, TZTAtoms& AAtoms) {
        static const std::string NoUrl;
        const TZTFontSpec base = ZTFontSpec(ARole, ABold, false, false, false);
        int64_t covered = 0;
        Advance(text, ACursor, 0, nullptr, FMetrics);
        while (ACursor.Item < text.Count() && covered < AChars) {
            if (!text.IsText(ACursor.Item)) {
                AddRunAtoms(*text.Run(ACursor.Item), {}, ARole, ABold, AWidth, AAtoms);
                ++covered;
                ++ACursor.Item;
                continue;
            }
            const std::string_view rest = text.Text(ACursor.Item).substr(ACursor.Byte);
            size_t bytes = 0;
            covered += TakeChars(rest, AChars - covered, bytes);
            while (bytes > 0 && bytes < rest.size() && SameAtom(rest[bytes - 1], rest[bytes]))
                ++bytes;
            const std::string_view piece = rest.substr(0, bytes);
            if (AContent.IsCode)
                AddText(piece, base, base, false, false, NoUrl, AAtoms);
            else
                AddRunAtoms(*text.Run(ACursor.Item), piece, ARole, ABold, AWidth, AAtoms);
            ACursor.Byte += bytes;
            Advance(text, ACursor, 0, nullptr, FMetrics);
        }
        Advance(text, ACursor, 0, nullptr, FMetrics);
        return ACursor.Item >= text.Count();
    };
    // The kept tail line that starts at AOffset of the new content, or -1.
    const auto keptAt = [&](int64_t AOffset) {
        if (!tail) return -1;
        const auto first = tail->Lines.begin() + firstKept;
        const auto at = std::lower_bound(
            first, tail->Lines.end(), AOffset - delta,
            [](const TZTLine& ALine, int64_t AValue) { return ALine.CharStart < AValue; });
        return at != tail->Lines.end() && at->CharStart == AOffset - delta
                   ? int32_t(at - tail->Lines.begin())
                   : -1;
    };

    // Break from line keep on until a line starts where a kept tail line does; the
    // stretch of content grows until that happens or the content ends.
    TZTContainer fresh;
    int32_t sync = -1;
    for (int64_t reach = 2;; reach *= 8) {
        const int64_t upto = firstKept + reach;
        const int64_t target =
            upto < tailCount ? tail->Lines[size_t(upto)].CharStart + delta : total;
        TZTAtoms atoms;
        const bool whole = atomsFrom(starts[size_t(keep)], target - from, atoms);
        FlowAtoms(fresh, atoms, AWidth, ARole, AAlign, [&](int32_t AEnd) {
            sync = keptAt(from + AEnd);
            return sync >= 0;
        });
        if (sync >= 0 || whole) break;
        // Atoms up to the end that do not reach it: the content is not what it seemed.
        if (target == total) return false;
    }
    const int32_t tailFrom = sync >= 0 ? sync : tailCount;

    // The new lines' keys, then their places among the kept ones.
    TCursor at = starts[size_t(keep)];
    for (const TZTLine& line : fresh.Lines) {
        bool whole = false;
        fresh.LineKeys.push_back(keyAt(at, line.CharCount, whole));
    }
    const int32_t headFrags = head ? FragStart(*head, keep) : 0;
    const int32_t tailFrags = tail ? FragStart(*tail, tailFrom) : 0;
    const int64_t top = keep > 0 ? head->Lines[size_t(keep)].Y : 0;
    ShiftLines(fresh, 0, from, top, headFrags);
    if (tail && tailFrom < tailCount) {
        const TZTLine& first = tail->Lines[size_t(tailFrom)];
        ShiftLines(*tail, tailFrom, delta, top + fresh.Height - first.Y,
                   int64_t(headFrags) + fresh.FragCount() - first.FirstFrag);
    }
    // The kept fragments show text held by the donors' stores: those stores move along.
    if (head) C.Texts = std::move(head->Texts);
    C.Texts.Adopt(std::move(fresh.Texts));
    if (tail && tail != head) C.Texts.Adopt(std::move(tail->Texts));
    if (head && head == tail) {
        C.Lines = std::move(head->Lines);
        C.Frags = std::move(head->Frags);
        C.LineKeys = std::move(head->LineKeys);
        SpliceRange(C.Lines, size_t(keep), size_t(tailFrom), std::move(fresh.Lines));
        SpliceRange(C.Frags, size_t(headFrags), size_t(tailFrags), std::move(fresh.Frags));
        SpliceRange(C.LineKeys, size_t(keep), size_t(tailFrom), std::move(fresh.LineKeys));
    } else {
        if (head) {
            C.Lines = std::move(head->Lines);
            C.Frags = std::move(head->Frags);
            C.LineKeys = std::move(head->LineKeys);
        }
        C.Lines.resize(size_t(keep));
        C.Frags.resize(size_t(headFrags));
        C.LineKeys.resize(size_t(keep));
        AppendRange(C.Lines, fresh.Lines, 0);
        AppendRange(C.Frags, fresh.Frags, 0);
        AppendRange(C.LineKeys, fresh.LineKeys, 0);
        if (tail) {
            AppendRange(C.Lines, tail->Lines, size_t(tailFrom));
            AppendRange(C.Frags, tail->Frags, size_t(tailFrags));
            AppendRange(C.LineKeys, tail->LineKeys, size_t(tailFrom));
        }
    }
    const TZTLine& last = C.Lines.back();
    C.Height = ZTClampCoord(int64_t(last.Y) + last.Height);
    C.CharCount = ZTClampCoord(int64_t(last.CharStart) + last.CharCount);
    if (C.LineCount() < KeyedLines) C.LineKeys.clear();
    // Text of replaced lines stays in the stores until the block is broken whole: that
    // happens once it outweighs the text shown, so a long typing session stays bounded.
    const bool compact = C.Texts.Bytes() <= StoreBytesPerChar * size_t(total) + StoreSlack;
    if (C.CharCount == total && compact) return true;
    // Lines that do not add up to the content: broken whole instead.
    C.Reset();
    return false;
}
