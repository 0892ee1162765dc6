// The document's text for assistive technology, and its offset map.
#include "export/ztaccesstext.h"

#include <algorithm>
#include <limits>

#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

// Code points above the Basic Multilingual Plane take a surrogate pair in UTF-16.
int Utf16Units(uint32_t ACodePoint) {
    return ACodePoint >= 0x10000 ? 2 : 1;
}

void AppendUtf16(std::u16string& AOut, uint32_t ACodePoint) {
    if (ACodePoint < 0x10000) {
        AOut += char16_t(ACodePoint);
        return;
    }
    // Example: U+1F600 minus 0x10000 is 0xF600. That gives the high unit 0xD800 + 0x3D = 0xD83D
    // and the low unit 0xDC00 + 0x200 = 0xDE00.
    ACodePoint -= 0x10000;
    AOut += char16_t(0xD800 + (ACodePoint >> 10));
    AOut += char16_t(0xDC00 + (ACodePoint & 0x3FF));
}

const TZTRunList* ContainerRuns(const TZTDocument& ADoc, const TZTPos& APos) {
    if (APos.Block < 0 || APos.Block >= ADoc.Count()) return nullptr;
    const TZTBlock& block = ADoc.Blocks(APos.Block);
    if (block.HasRuns()) return &block.Runs;
    // Table cells are numbered row by row. With 3 columns, cell 7 is row 2, column 1. Out-of-range
    // indices give null.
    const int32_t cols = ZTTableColCount(block);
    if (block.Kind != mbTable || cols <= 0 || APos.Cell < 0) return nullptr;
    const size_t row = size_t(APos.Cell / cols), col = size_t(APos.Cell % cols);
    if (row >= block.Rows.size() || col >= block.Rows[row]->Cells.size()) return nullptr;
    return &block.Rows[row]->Cells[col]->Runs;
}

// A broken sequence that would reach into the next segment ends with its segment.
uint32_t CodePointIn(const std::string& AText, int64_t AByte, int64_t AEnd, int& ALen) {
    // The text helpers count bytes from 1. A sequence running past AEnd is read as its lead byte
    // alone, one unit long, so no segment reads into the next.
    const uint32_t cp = ZTCodePointAt(AText, AByte + 1, ALen);
    if (AByte + ALen <= AEnd) return cp;
    ALen = 1;
    return uint8_t(AText[size_t(AByte)]);
}

// Elements [AFrom, ATo) of AVec become AWith.
template <class T>
void ReplaceRange(std::vector<T>& AVec, size_t AFrom, size_t ATo, std::vector<T>&& AWith) {
    // The overlapping part is moved into place. The rest of AWith is inserted at ATo, or the
    // surplus of the old range is erased. Example: replacing 3 elements by 5 moves 3 and inserts
    // 2; replacing 3 by 1 moves 1 and erases 2.
    const size_t common = std::min(ATo - AFrom, AWith.size());
    std::move(AWith.begin(), AWith.begin() + long(common), AVec.begin() + long(AFrom));
    if (AWith.size() > common)
        AVec.insert(AVec.begin() + long(ATo), std::make_move_iterator(AWith.begin() + long(common)),
                    std::make_move_iterator(AWith.end()));
    else
        AVec.erase(AVec.begin() + long(AFrom + common), AVec.begin() + long(ATo));
}

} // namespace

TZTAccessText::TZTAccessText(const TZTDocument& ADoc) : FDoc(ADoc) {
    // The map is built from the whole document at once.
    Replaced();
}

uint32_t TZTAccessText::CodePoint(int64_t AByte, int64_t AEnd, int& ALen) const {
    return CodePointIn(FText, AByte, AEnd, ALen);
}

// Turns a text piece into segments that cover its whole UTF-8 text in order. Each segment holds
// its byte range, its UTF-16 start and length, its kind, position and run. Content lists the
// indices of segments that are not skOther, in ascending order. BlockSegs gives each block's first
// segment. All offsets count from the part's start; Splice moves them into place. AFrom is the
// first block's index in the document.
TZTAccessText::TPart TZTAccessText::MakePart(TZTTextPiece&& APiece, int32_t AFrom) {
    TPart part;
    part.Text = std::move(APiece.Text);
    // A UTF-8 text never needs more UTF-16 units than it has bytes.
    part.Text16.reserve(part.Text.size());
    // A stretch between two spans may become a segment of its own.
    part.Segs.reserve(APiece.Spans.size() * 2 + 1);
    part.Content.reserve(APiece.Spans.size());
    part.BlockSegs.reserve(APiece.BlockStarts.size());
    auto add = [&part](int64_t AByte, int64_t ABytes, TKind AKind, const TZTPos& APos,
                       int32_t ARun) {
        // U16 starts where the UTF-16 text ends so far; U16Len is filled once the bytes are
        // widened.
        TSegment seg{AByte, ABytes, int32_t(part.Text16.size()), 0, AKind, APos, ARun};
        const int64_t end = AByte + ABytes;
        for (int64_t p = AByte; p < end;) {
            // ASCII, most of any text, widens as a whole.
            int64_t ascii = p;
            while (ascii < end && uint8_t(part.Text[size_t(ascii)]) < 0x80) ++ascii;
            if (ascii > p) {
                // Each ASCII byte becomes one UTF-16 unit of the same value.
                part.Text16.append(part.Text.begin() + p, part.Text.begin() + ascii);
                p = ascii;
                continue;
            }
            int len = 1;
            AppendUtf16(part.Text16, CodePointIn(part.Text, p, end, len));
            p += len;
        }
        seg.U16Len = int32_t(part.Text16.size()) - seg.U16;
        // Segments are appended in order, so Content stays sorted.
        if (AKind != skOther) part.Content.push_back(int32_t(part.Segs.size()));
        part.Segs.push_back(seg);
    };
    // A block begins with the first segment at or after its start, except that a span
    // of the block before (an empty last table cell) may stand right at that start.
    const std::vector<int64_t>& starts = APiece.BlockStarts;
    // A start at the same byte as a span begins the block only if the span belongs to this block
    // or a later one. A span of an earlier block, such as an empty last cell, stays with its own
    // block.
    auto beginBlocks = [&](int64_t AByte, int32_t ASpanBlock) {
        while (part.BlockSegs.size() < starts.size()) {
            const size_t k = part.BlockSegs.size();
            if (starts[k] > AByte || (starts[k] == AByte && AFrom + int32_t(k) > ASpanBlock)) break;
            part.BlockSegs.push_back(int32_t(part.Segs.size()));
        }
    };
    // Passing the largest block index means gaps between spans never hold a block back.
    constexpr int32_t noBlock = std::numeric_limits<int32_t>::max();
    // What no span covers is cut where a block begins, so no segment spans two blocks.
    auto between = [&](int64_t AStart, int64_t AEnd) {
        while (AStart < AEnd) {
            beginBlocks(AStart, noBlock);
            const size_t k = part.BlockSegs.size();
            // A stretch is cut at the next block's start, so the segment ends there.
            const int64_t cut = k < starts.size() ? std::min(AEnd, starts[k]) : AEnd;
            add(AStart, cut - AStart, skOther, {}, -1);
            AStart = cut;
        }
    };
    int64_t at = 0;
    for (const TZTTextSpan& span : APiece.Spans) {
        between(at, span.Start);
        beginBlocks(span.Start, span.Pos.Block);
        add(span.Start, span.Length, span.Atom ? skAtom : skText, span.Pos, span.Run);
        at = span.Start + span.Length;
    }
    between(at, int64_t(part.Text.size()));
    // Every block still waiting is begun. A block with no segment after it points one past the
    // last segment.
    beginBlocks(std::numeric_limits<int64_t>::max(), noBlock);
    return part;
}

int64_t TZTAccessText::BlockByte(int32_t ABlock) const {
    // The extra last entry of FBlockSegs, added by Replaced, lets ABlock equal the block count; it
    // maps to the text's end.
    const auto seg = size_t(FBlockSegs[size_t(ABlock)]);
    return seg < FSegs.size() ? FSegs[seg].Byte : int64_t(FText.size());
}

int32_t TZTAccessText::BlockU16(int32_t ABlock) const {
    const auto seg = size_t(FBlockSegs[size_t(ABlock)]);
    return seg < FSegs.size() ? FSegs[seg].U16 : Length();
}

TZTAccessChange TZTAccessText::Splice(int32_t AFrom, int32_t AOldTo, int32_t ANewTo,
                                      TPart&& APart) {
    // The blocks AFrom .. AOldTo of the map give way to the part's blocks, which become AFrom ..
    // ANewTo. The segments, bytes and UTF-16 units between those blocks are replaced, and
    // everything after is shifted.
    const int32_t segFrom = FBlockSegs[size_t(AFrom)], segTo = FBlockSegs[size_t(AOldTo)];
    const int64_t byteFrom = BlockByte(AFrom), byteTo = BlockByte(AOldTo);
    const int32_t u16From = BlockU16(AFrom), u16To = BlockU16(AOldTo);
    const int64_t byteShift = int64_t(APart.Text.size()) - (byteTo - byteFrom);
    const int32_t u16Shift = int32_t(APart.Text16.size()) - (u16To - u16From);
    const int32_t segShift = int32_t(APart.Segs.size()) - (segTo - segFrom);
    const int32_t blockShift = ANewTo - AOldTo;
    // FContent is sorted, so binary searches find the content entries of segments segFrom ..
    // segTo.
    const auto contentFrom =
        size_t(std::lower_bound(FContent.begin(), FContent.end(), segFrom) - FContent.begin());
    const auto contentTo =
        size_t(std::lower_bound(FContent.begin(), FContent.end(), segTo) - FContent.begin());
    // What follows keeps its text and moves.
    for (size_t i = size_t(segTo); i < FSegs.size(); ++i) {
        TSegment& seg = FSegs[i];
        seg.Byte += byteShift;
        seg.U16 += u16Shift;
        // Only text and atom segments carry a document position; skOther segments hold an empty
        // one.
        if (seg.Kind != skOther) seg.Pos.Block += blockShift;
    }
    for (size_t i = contentTo; i < FContent.size(); ++i) FContent[i] += segShift;
    // This also shifts the last entry, the one past all blocks.
    for (size_t i = size_t(AOldTo); i < FBlockSegs.size(); ++i) FBlockSegs[i] += segShift;
    // The part takes its place.
    for (TSegment& seg : APart.Segs) {
        seg.Byte += byteFrom;
        seg.U16 += u16From;
    }
    for (int32_t& seg : APart.Content) seg += segFrom;
    for (int32_t& seg : APart.BlockSegs) seg += segFrom;
    FText.replace(size_t(byteFrom), size_t(byteTo - byteFrom), APart.Text);
    // The old UTF-16 is copied before FText16 is replaced, since the change must report what was
    // removed.
    TZTAccessChange change{u16From, FText16.substr(size_t(u16From), size_t(u16To - u16From)),
                           int32_t(APart.Text16.size())};
    FText16.replace(size_t(u16From), size_t(u16To - u16From), APart.Text16);
    ReplaceRange(FSegs, size_t(segFrom), size_t(segTo), std::move(APart.Segs));
    ReplaceRange(FContent, contentFrom, contentTo, std::move(APart.Content));
    ReplaceRange(FBlockSegs, size_t(AFrom), size_t(AOldTo), std::move(APart.BlockSegs));
    return change;
}

TZTAccessChange TZTAccessText::Replaced() {
    TPart part = MakePart(ZTPlainTextPiece(FDoc, 0, FDoc.Count()), 0);
    // The change reports the whole old UTF-16 text replaced by the new. It is moved out before
    // FText16 is overwritten, and it is empty on first construction.
    TZTAccessChange all{0, std::move(FText16), int32_t(part.Text16.size())};
    FText = std::move(part.Text);
    FText16 = std::move(part.Text16);
    FSegs = std::move(part.Segs);
    FContent = std::move(part.Content);
    FBlockSegs = std::move(part.BlockSegs);
    FBlockSegs.push_back(int32_t(FSegs.size()));
    return all;
}

TZTAccessChange TZTAccessText::Changed(int32_t AFirst, int32_t AOldCount, int32_t ANewCount) {
    const int32_t oldCount = int32_t(FBlockSegs.size()) - 1;
    const int32_t count = FDoc.Count();
    // Counts that do not fit the map's block count lead to a full rebuild. Example: 10 blocks,
    // first 2, old count 3 and new count 5 must leave exactly 12.
    if (oldCount < 0 || AFirst < 0 || AOldCount < 0 || ANewCount < 0 ||
        AFirst > oldCount - AOldCount || oldCount - AOldCount + ANewCount != count)
        return Replaced();
    const int32_t shift = ANewCount - AOldCount;
    const int32_t newTo = AFirst + ANewCount;
    // The blocks after the change are written again until one writes as it did; the
    // stretch written grows fourfold each time none does.
    for (int32_t more = 1;; more = more > count / 4 ? count : more * 4) {
        const int32_t end = newTo + std::min(more, count - newTo);
        TZTTextPiece piece = ZTPlainTextPiece(FDoc, AFirst, end);
        const std::string_view written = piece.Text;
        // Each block after the change is compared with the old block shift places earlier. The
        // first one whose bytes match ends the rewrite, and all blocks after it count as
        // unchanged. Example: first 2, counts 1 and 1, shift 0: block 3 is compared with old block
        // 3; if they match, the result is Splice(2, 3, 3).
        for (int32_t b = newTo; b < end; ++b) {
            const int64_t start = piece.BlockStarts[size_t(b - AFirst)];
            const int64_t stop =
                b + 1 < end ? piece.BlockStarts[size_t(b + 1 - AFirst)] : int64_t(written.size());
            const int64_t was = BlockByte(b - shift);
            if (written.substr(size_t(start), size_t(stop - start)) !=
                std::string_view(FText).substr(size_t(was), size_t(BlockByte(b - shift + 1) - was)))
                continue;
            // The piece is cut back to just before the matching block, and its spans and block
            // starts are trimmed to match.
            piece.Text.resize(size_t(start));
            while (!piece.Spans.empty() && piece.Spans.back().Pos.Block >= b)
                piece.Spans.pop_back();
            piece.BlockStarts.resize(size_t(b - AFirst));
            return Splice(AFirst, b - shift, b, MakePart(std::move(piece), AFirst));
        }
        // When no block matched and the document's end was reached, the whole tail is spliced in.
        if (end == count)
            return Splice(AFirst, oldCount, count, MakePart(std::move(piece), AFirst));
    }
}

int32_t TZTAccessText::ContentSegmentAt(int32_t AOffset) const {
    auto it = std::upper_bound(
        FContent.begin(), FContent.end(), AOffset,
        [this](int32_t AOff, int32_t ASeg) { return AOff < FSegs[size_t(ASeg)].U16; });
    // This is the last content segment starting at or before AOffset, or -1 when AOffset precedes
    // every content segment.
    return it == FContent.begin() ? -1 : *(it - 1);
}

int32_t TZTAccessText::SegmentHolding(int32_t AOffset) const {
    auto it = std::upper_bound(FSegs.begin(), FSegs.end(), AOffset,
                               [](int32_t AOff, const TSegment& S) { return AOff < S.U16; });
    int32_t i = int32_t(it - FSegs.begin()) - 1;
    // Empty segments hold nothing: the character belongs to the one before them.
    while (i > 0 && FSegs[size_t(i)].U16Len == 0) --i;
    return i;
}

TZTPos TZTAccessText::EndPos(const TSegment& S) const {
    TZTPos p = S.Pos;
    // An atom covers one position; text covers the code points of its bytes.
    p.Offset += S.Kind == skAtom ? 1
                                 : int32_t(ZTUTF8Length(std::string_view(FText).substr(
                                       size_t(S.Byte), size_t(S.Bytes))));
    return p;
}

int32_t TZTAccessText::OffsetOf(const TZTPos& APos) const {
    auto it = std::upper_bound(FContent.begin(), FContent.end(), APos,
                               [this](const TZTPos& P, int32_t ASeg) {
                                   return ComparePos(P, FSegs[size_t(ASeg)].Pos) < 0;
                               });
    // The last content segment at or before APos is used; a position before all of them maps to 0.
    if (it == FContent.begin()) return 0;
    const TSegment& seg = FSegs[size_t(*(it - 1))];
    const bool sameContainer = seg.Pos.Block == APos.Block && seg.Pos.Cell == APos.Cell;
    // An atom gives its start only for its own offset, and any later position gives its end.
    if (seg.Kind == skAtom) return seg.Pos.Offset == APos.Offset ? seg.U16 : seg.U16 + seg.U16Len;
    // A position in a later container that has no content segment of its own lands after this
    // segment.
    if (!sameContainer) return seg.U16 + seg.U16Len;
    int32_t u16 = seg.U16;
    int32_t chars = APos.Offset - seg.Pos.Offset;
    // Code points are counted off to UTF-16 units. A position past the segment's text stops at its
    // end.
    for (int64_t p = seg.Byte; p < seg.Byte + seg.Bytes && chars > 0; --chars) {
        int len = 1;
        u16 += Utf16Units(CodePoint(p, seg.Byte + seg.Bytes, len));
        p += len;
    }
    return u16;
}

TZTPos TZTAccessText::PosAt(int32_t AOffset) const {
    if (FContent.empty()) return ZTPos(0, 0, 0);
    const int32_t i = ContentSegmentAt(std::clamp(AOffset, 0, Length()));
    if (i < 0) return FSegs[size_t(FContent.front())].Pos;
    const TSegment& seg = FSegs[size_t(i)];
    // An offset in a stretch after this segment maps to the next content segment's start, or to
    // the end of the last one.
    if (AOffset > seg.U16 + seg.U16Len) {
        // Content indices are sorted, so upper_bound on the index finds the next content segment.
        auto next = std::upper_bound(FContent.begin(), FContent.end(), i);
        return next == FContent.end() ? EndPos(seg) : FSegs[size_t(*next)].Pos;
    }
    TZTPos p = seg.Pos;
    if (seg.Kind == skAtom) {
        // The end of a non-empty atom is the position after the object.
        if (AOffset == seg.U16 + seg.U16Len && seg.U16Len > 0) ++p.Offset;
        return p;
    }
    int32_t u16 = seg.U16;
    for (int64_t b = seg.Byte; b < seg.Byte + seg.Bytes;) {
        int len = 1;
        const int units = Utf16Units(CodePoint(b, seg.Byte + seg.Bytes, len));
        // A code point is passed only when it ends at or before AOffset. An offset between a
        // surrogate pair's two units stays at that code point.
        if (u16 + units > AOffset) break;
        u16 += units;
        b += len;
        ++p.Offset;
    }
    return p;
}

int32_t TZTAccessText::Units(int64_t AFrom, int64_t ATo) const {
    int32_t units = 0;
    for (int64_t b = AFrom; b < ATo;) {
        int len = 1;
        units += Utf16Units(CodePoint(b, ATo, len));
        b += len;
    }
    return units;
}

void TZTAccessText::CharBounds(int32_t AOffset, int32_t& AStart, int32_t& AEnd) const {
    AOffset = std::clamp(AOffset, 0, Length());
    AStart = AEnd = AOffset;
    // At or past the end, both bounds sit at the clamped offset and the range is empty.
    if (AOffset >= Length()) return;
    const TSegment& seg = FSegs[size_t(SegmentHolding(AOffset))];
    if (seg.Kind == skAtom) {
        AStart = seg.U16;
        AEnd = seg.U16 + seg.U16Len;
        return;
    }
    const int64_t end = seg.Byte + seg.Bytes;
    int32_t u16 = seg.U16;
    for (int64_t b = seg.Byte; b < end;) {
        int len = 1;
        CodePoint(b, end, len);
        // One step is an emoji cluster, or else one code point, and never runs past the segment.
        // This way a cluster's units form one character.
        const int64_t step =
            std::min<int64_t>(std::max(ZTEmojiClusterLen(FText, b + 1), len), end - b);
        const int32_t units = Units(b, b + step);
        if (u16 + units > AOffset) {
            AStart = u16;
            AEnd = u16 + units;
            return;
        }
        u16 += units;
        b += step;
    }
}

const TZTRun* TZTAccessText::RunOf(const TSegment& S) const {
    const TZTRunList* runs = ContainerRuns(FDoc, S.Pos);
    // null when the container or the run index does not exist in the document.
    return runs && S.Run >= 0 && S.Run < runs->Count() ? &(*runs)[S.Run] : nullptr;
}

// The text of the whole link a segment belongs to: the text segments around it in
// the same container with the same address.
std::string TZTAccessText::LinkText(int32_t ASegment) const {
    const TSegment& seg = FSegs[size_t(ASegment)];
    const std::string_view url = RunOf(seg)->Url;
    auto sameLink = [&](int32_t i) {
        if (i < 0 || i >= int32_t(FSegs.size())) return false;
        const TSegment& s = FSegs[size_t(i)];
        const TZTRun* run = s.Kind == skText ? RunOf(s) : nullptr;
        return s.Pos.Block == seg.Pos.Block && s.Pos.Cell == seg.Pos.Cell && run &&
               run->Kind == mrText && run->Url == url;
    };
    // Neighbours are taken while they are text runs in the same container with the same address.
    int32_t first = ASegment, last = ASegment;
    while (sameLink(first - 1)) --first;
    while (sameLink(last + 1)) ++last;
    const TSegment& a = FSegs[size_t(first)];
    const TSegment& b = FSegs[size_t(last)];
    // The bytes from the first segment's start to the last one's end cover every segment between
    // them.
    return FText.substr(size_t(a.Byte), size_t(b.Byte + b.Bytes - a.Byte));
}

TZTAccessFormat TZTAccessText::FormatAt(int32_t AOffset, const TZTFieldResolver& AResolver) const {
    TZTAccessFormat f;
    if (FSegs.empty()) return f;
    // The offset is clamped; the segment holding it supplies Start and End in UTF-16 units.
    const int32_t i = SegmentHolding(std::clamp(AOffset, 0, Length()));
    const TSegment& seg = FSegs[size_t(i)];
    f.Start = seg.U16;
    f.End = seg.U16 + seg.U16Len;
    if (seg.Kind == skOther) return f;
    f.Content = true;
    const TZTBlock& block = FDoc.Blocks(seg.Pos.Block);
    // Heading level and code-block flag come from the segment's block, not from its run.
    f.HeadingLevel = block.Kind == mbHeading ? block.Level : 0;
    f.CodeBlock = block.Kind == mbCodeBlock;
    const TZTRun* run = RunOf(seg);
    if (!run) return f;
    f.Kind = run->Kind;
    f.Styles = run->Styles;
    f.Url = run->Url;
    std::string shown;
    // A link's description names the whole link, not just this segment. A field's shown value
    // comes from the resolver, when one is given.
    if (run->Kind == mrText && !run->Url.empty()) shown = LinkText(i);
    if (run->Kind == mrField && AResolver) AResolver(std::string(run->Text), shown);
    f.Description = ZTAccessDescription(*run, shown);
    return f;
}

std::string ZTAccessGapName(const TZTRun& AGap) {
    // The gap's name, with the required marker added when Required is set.
    return "Lücke " + AGap.Text + (AGap.Required ? ", Pflichtfeld" : "");
}

std::string ZTAccessDescription(const TZTRun& ARun, std::string_view AShown) {
    switch (ARun.Kind) {
    case mrGap:
        // An empty value is described as empty ("leer"), as is a field with nothing shown.
        return ZTAccessGapName(ARun) + ", " +
               std::string(ARun.Value.empty() ? std::string_view("leer") : ARun.Value);
    case mrField:
        return "Feld " + ARun.Text + ", " +
               (AShown.empty() ? std::string("leer") : std::string(AShown));
    case mrImage:
        return ARun.Text.empty() ? "Bild" : "Bild, " + ARun.Text;
    case mrText:
        // Plain text without an address has no description; a line break has none either.
        return ARun.Url.empty() ? std::string() : std::string(AShown) + ", Link";
    case mrBreak:
        break;
    }
    return {};
}
