// The document's text for assistive technology, and its offset map.
#include "export/ztaccesstext.h"

#include <algorithm>

#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

int Utf16Units(uint32_t ACodePoint) {
    return ACodePoint >= 0x10000 ? 2 : 1;
}

void AppendUtf16(std::u16string& AOut, uint32_t ACodePoint) {
    if (ACodePoint < 0x10000) {
        AOut += char16_t(ACodePoint);
        return;
    }
    ACodePoint -= 0x10000;
    AOut += char16_t(0xD800 + (ACodePoint >> 10));
    AOut += char16_t(0xDC00 + (ACodePoint & 0x3FF));
}

const TZTRunList* ContainerRuns(const TZTDocument& ADoc, const TZTPos& APos) {
    if (APos.Block < 0 || APos.Block >= ADoc.Count()) return nullptr;
    const TZTBlock& block = ADoc.Blocks(APos.Block);
    if (block.HasRuns()) return &block.Runs;
    const int32_t cols = ZTTableColCount(block);
    if (block.Kind != mbTable || cols <= 0 || APos.Cell < 0) return nullptr;
    const size_t row = size_t(APos.Cell / cols), col = size_t(APos.Cell % cols);
    if (row >= block.Rows.size() || col >= block.Rows[row]->Cells.size()) return nullptr;
    return &block.Rows[row]->Cells[col]->Runs;
}

} // namespace

TZTAccessText::TZTAccessText(const TZTDocument& ADoc) : FDoc(ADoc) {
    std::vector<TZTTextSpan> spans;
    FText = ZTToPlainText(ADoc, spans);
    FText16.reserve(FText.size());
    // A stretch between two spans may become a segment of its own.
    FSegs.reserve(spans.size() * 2 + 1);
    FContent.reserve(spans.size());
    int64_t at = 0;
    for (const TZTTextSpan& span : spans) {
        if (span.Start > at) AddSegment({at, span.Start - at, {}, false, -1}, skOther);
        AddSegment(span, span.Atom ? skAtom : skText);
        at = span.Start + span.Length;
    }
    if (int64_t(FText.size()) > at)
        AddSegment({at, int64_t(FText.size()) - at, {}, false, -1}, skOther);
}

void TZTAccessText::AddSegment(const TZTTextSpan& ASpan, TKind AKind) {
    TSegment seg{ASpan.Start, ASpan.Length, int32_t(FText16.size()), 0, AKind,
                 ASpan.Pos,   ASpan.Run};
    const int64_t end = ASpan.Start + ASpan.Length;
    for (int64_t p = ASpan.Start; p < end;) {
        // ASCII, most of any text, widens as a whole.
        int64_t ascii = p;
        while (ascii < end && uint8_t(FText[size_t(ascii)]) < 0x80) ++ascii;
        if (ascii > p) {
            FText16.append(FText.begin() + p, FText.begin() + ascii);
            p = ascii;
            continue;
        }
        int len = 1;
        AppendUtf16(FText16, CodePoint(p, end, len));
        p += len;
    }
    seg.U16Len = int32_t(FText16.size()) - seg.U16;
    if (AKind != skOther) FContent.push_back(int32_t(FSegs.size()));
    FSegs.push_back(seg);
}

uint32_t TZTAccessText::CodePoint(int64_t AByte, int64_t AEnd, int& ALen) const {
    const uint32_t cp = ZTCodePointAt(FText, AByte + 1, ALen);
    if (AByte + ALen <= AEnd) return cp;
    // A broken sequence that would reach into the next segment ends with its segment.
    ALen = 1;
    return uint8_t(FText[size_t(AByte)]);
}

int32_t TZTAccessText::ContentSegmentAt(int32_t AOffset) const {
    auto it = std::upper_bound(
        FContent.begin(), FContent.end(), AOffset,
        [this](int32_t AOff, int32_t ASeg) { return AOff < FSegs[size_t(ASeg)].U16; });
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
    if (it == FContent.begin()) return 0;
    const TSegment& seg = FSegs[size_t(*(it - 1))];
    const bool sameContainer = seg.Pos.Block == APos.Block && seg.Pos.Cell == APos.Cell;
    if (seg.Kind == skAtom) return seg.Pos.Offset == APos.Offset ? seg.U16 : seg.U16 + seg.U16Len;
    if (!sameContainer) return seg.U16 + seg.U16Len;
    int32_t u16 = seg.U16;
    int32_t chars = APos.Offset - seg.Pos.Offset;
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
    if (AOffset > seg.U16 + seg.U16Len) {
        auto next = std::upper_bound(FContent.begin(), FContent.end(), i);
        return next == FContent.end() ? EndPos(seg) : FSegs[size_t(*next)].Pos;
    }
    TZTPos p = seg.Pos;
    if (seg.Kind == skAtom) {
        if (AOffset == seg.U16 + seg.U16Len && seg.U16Len > 0) ++p.Offset;
        return p;
    }
    int32_t u16 = seg.U16;
    for (int64_t b = seg.Byte; b < seg.Byte + seg.Bytes;) {
        int len = 1;
        const int units = Utf16Units(CodePoint(b, seg.Byte + seg.Bytes, len));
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
    return runs && S.Run >= 0 && S.Run < runs->Count() ? &(*runs)[S.Run] : nullptr;
}

// The text of the whole link a segment belongs to: the text segments around it in
// the same container with the same address.
std::string TZTAccessText::LinkText(int32_t ASegment) const {
    const TSegment& seg = FSegs[size_t(ASegment)];
    const std::string& url = RunOf(seg)->Url;
    auto sameLink = [&](int32_t i) {
        if (i < 0 || i >= int32_t(FSegs.size())) return false;
        const TSegment& s = FSegs[size_t(i)];
        const TZTRun* run = s.Kind == skText ? RunOf(s) : nullptr;
        return s.Pos.Block == seg.Pos.Block && s.Pos.Cell == seg.Pos.Cell && run &&
               run->Kind == mrText && run->Url == url;
    };
    int32_t first = ASegment, last = ASegment;
    while (sameLink(first - 1)) --first;
    while (sameLink(last + 1)) ++last;
    const TSegment& a = FSegs[size_t(first)];
    const TSegment& b = FSegs[size_t(last)];
    return FText.substr(size_t(a.Byte), size_t(b.Byte + b.Bytes - a.Byte));
}

TZTAccessFormat TZTAccessText::FormatAt(int32_t AOffset, const TZTFieldResolver& AResolver) const {
    TZTAccessFormat f;
    if (FSegs.empty()) return f;
    const int32_t i = SegmentHolding(std::clamp(AOffset, 0, Length()));
    const TSegment& seg = FSegs[size_t(i)];
    f.Start = seg.U16;
    f.End = seg.U16 + seg.U16Len;
    if (seg.Kind == skOther) return f;
    f.Content = true;
    const TZTBlock& block = FDoc.Blocks(seg.Pos.Block);
    f.HeadingLevel = block.Kind == mbHeading ? block.Level : 0;
    f.CodeBlock = block.Kind == mbCodeBlock;
    const TZTRun* run = RunOf(seg);
    if (!run) return f;
    f.Kind = run->Kind;
    f.Styles = run->Styles;
    f.Url = run->Url;
    std::string shown;
    if (run->Kind == mrText && !run->Url.empty()) shown = LinkText(i);
    if (run->Kind == mrField && AResolver) AResolver(run->Text, shown);
    f.Description = ZTAccessDescription(*run, shown);
    return f;
}

std::string ZTAccessGapName(const TZTRun& AGap) {
    return "Lücke " + AGap.Text + (AGap.Required ? ", Pflichtfeld" : "");
}

std::string ZTAccessDescription(const TZTRun& ARun, std::string_view AShown) {
    switch (ARun.Kind) {
    case mrGap:
        return ZTAccessGapName(ARun) + ", " +
               (ARun.Value.empty() ? std::string("leer") : ARun.Value);
    case mrField:
        return "Feld " + ARun.Text + ", " +
               (AShown.empty() ? std::string("leer") : std::string(AShown));
    case mrImage:
        return ARun.Text.empty() ? "Bild" : "Bild, " + ARun.Text;
    case mrText:
        return ARun.Url.empty() ? std::string() : std::string(AShown) + ", Link";
    case mrBreak:
        break;
    }
    return {};
}
