/*
 * Breaks a container's atoms into lines and turns each line into positioned fragments. FlowAtoms
 * walks the atoms with a running width and ends a line at a break atom, before an atom that no
 * longer fits after some content, or after cutting a word wider than the whole line. For each
 * line, FinishLine builds fragments (joining neighbouring text atoms of one style), places them
 * left to right, appends hanging spaces and the break, then aligns, measures and stacks the line.
 * Character offsets run on without gaps from line to line.
 */
#include <algorithm>

#include "model/zttext.h"
#include "render/ztemoji.h"
#include "render/ztlayout_flow.h"

namespace {

bool JoinsText(const TZTAtom& A, const TZTAtom& B) {
    // Only words and spaces are joined, and only with an identical style, link and composition
    // flag; the first atom's kind is left to the caller.
    return (B.Kind == akWord || B.Kind == akSpace) && A.Font == B.Font && A.Strike == B.Strike &&
           A.Under == B.Under && A.Url == B.Url && A.Preedit == B.Preedit;
}

// The longest cut of at most AK code points that keeps every emoji cluster whole;
// when the first cluster alone is longer, the cut after it.
int32_t ClusterSafeCut(std::string_view AText, int32_t AK) {
    // Without emoji bytes every code point may end the cut.
    if (!ZTTextHasEmojiBytes(AText)) return AK;
    int32_t cut = 0;
    for (int64_t p = 1; p <= int64_t(AText.size());) {
        int len = ZTEmojiClusterLen(AText, p);
        if (len <= 0) ZTCodePointAt(AText, p, len);
        const int32_t count = int32_t(ZTUTF8Length(AText.substr(size_t(p - 1), size_t(len))));
        // The first cluster is always taken, even when longer than AK: with AK 1 and a
        // two-code-point cluster first, the cut is 2.
        if (cut > 0 && cut + count > AK) break;
        cut += count;
        p += len;
    }
    return cut;
}

// The bytes the container's fragments will keep: all the atoms' text, and each link
// target once for a stretch of atoms that share it.
size_t StoredBytes(const TZTAtoms& AAtoms) {
    size_t bytes = 0;
    std::string_view url;
    for (const TZTAtom& a : AAtoms) {
        bytes += a.Text.size();
        if (!a.Url.empty() && a.Url != url) bytes += a.Url.size();
        url = a.Url;
    }
    return bytes;
}

// A link that goes on over several fragments keeps its target once.
std::string_view KeepUrl(TZTContainer& C, std::string_view AUrl) {
    if (AUrl.empty()) return {};
    // The last fragment is the one being filled, so the look-back covers the three before it; the
    // nearest with a link decides: the same target is shared, another target or none nearby stores
    // a new copy.
    const size_t look = std::min<size_t>(C.Frags.size(), 4);
    for (size_t k = 2; k <= look; ++k) {
        const std::string_view before = C.Frags[C.Frags.size() - k].Url;
        if (!before.empty()) return before == AUrl ? before : C.Texts.Add(AUrl);
    }
    return C.Texts.Add(AUrl);
}

} // namespace

void TZTLineFlow::FlowAtoms(TZTContainer& C, TZTAtoms& AAtoms, int32_t AWidth, TZTFontRole ARole,
                            TZTAlign AAlign, const std::function<bool(int32_t)>& AStop) const {
    C.Reset();
    C.Texts.Reset(StoredBytes(AAtoms));
    const int64_t tabW = TabWidth(ZTFontSpec(ARole, false, false, false, false));
    int64_t curW = 0;
    bool content = false;
    size_t lineStart = 0;
    bool stopped = false;
    const auto finish = [&](size_t ATo, bool AHard, bool ASoft) {
        FinishLine(C, AAtoms, lineStart, ATo, AHard, ASoft, AWidth, ARole, AAlign);
        lineStart = ATo;
        curW = 0;
        content = false;
    };
    // Inside the loop a line ends for good: the atoms it read are all there.
    const auto finishForGood = [&](size_t ATo, bool AHard, bool ASoft) {
        finish(ATo, AHard, ASoft);
        // AStop sees where the finished line's characters end; returning true leaves the remaining
        // atoms unread.
        stopped = AStop && AStop(C.Lines.back().CharStart + C.Lines.back().CharCount);
    };
    for (size_t i = 0; i < AAtoms.size() && !stopped; ++i) {
        const TZTAtom& a = AAtoms[i];
        switch (a.Kind) {
        case akSpace:
            // Spaces and tabs only widen the line and never break it; overflowing ones hang at the
            // line end in FinishLine.
            curW += a.Width;
            break;
        case akTab:
            // A tab moves to the next multiple of the tab width: at 50 with tabs of 32 the width
            // becomes 64.
            if (tabW > 0) curW += tabW - curW % tabW;
            break;
        case akBreak:
            finishForGood(i + 1, true, false);
            break;
        default: {
            // An overflowing atom starts a new line only when the line already has content, so the
            // first atom on a line stays even if too wide.
            if (curW + a.Width > AWidth && content) {
                finishForGood(i, false, true);
                if (stopped) break;
            }
            const int32_t k =
                a.Kind == akWord && a.Width > AWidth ? SplitPoint(a, AWidth - curW) : 0;
            if (k > 0) {
                SplitAtom(AAtoms, i, k);
                finishForGood(i + 1, false, true);
            } else {
                curW += a.Width;
                content = true;
            }
        }
        }
    }
    // The last line is added unless stopped, so even no atoms give one line and Lines.back() below
    // exists.
    if (!stopped) finish(AAtoms.size(), false, false);
    C.CharCount = C.Lines.back().CharStart + C.Lines.back().CharCount;
    C.Lines.shrink_to_fit();
    C.Frags.shrink_to_fit();
}

int32_t TZTLineFlow::SplitPoint(const TZTAtom& AAtom, int64_t AAvailable) const {
    // One character cannot be cut; otherwise each side keeps at least one, and a cut that emoji
    // clusters push to the word's end means the word is placed whole.
    if (AAtom.CharCount <= 1) return 0;
    const int32_t k =
        std::clamp(FitChars(AAtom, std::max<int64_t>(AAvailable, 1)), 1, AAtom.CharCount - 1);
    const int32_t cut = ClusterSafeCut(AAtom.Text, k);
    return cut < AAtom.CharCount ? cut : 0;
}

int32_t TZTLineFlow::FitChars(const TZTAtom& AAtom, int64_t AAvailable) const {
    // Binary search for the longest prefix no wider than AAvailable; since lo starts at 1, one
    // character is returned even when it alone is too wide.
    int32_t lo = 1;
    int32_t hi = AAtom.CharCount;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const std::string_view prefix =
            std::string_view(AAtom.Text).substr(0, size_t(ZTUTF8Offset(AAtom.Text, mid)));
        if (FMetrics.TextWidth(prefix, AAtom.Font) > AAvailable)
            hi = mid - 1;
        else
            lo = mid;
    }
    return std::max(lo, 1);
}

void TZTLineFlow::SplitAtom(TZTAtoms& AAtoms, size_t AIndex, int32_t AK) const {
    TZTAtom rest = AAtoms[AIndex];
    TZTAtom& head = AAtoms[AIndex];
    const size_t bytes = size_t(ZTUTF8Offset(head.Text, AK));
    // Both halves are measured again, since their widths need not add up to the whole word's.
    rest.Text.erase(0, bytes);
    rest.CharCount = head.CharCount - AK;
    rest.Width = FMetrics.TextWidth(rest.Text, rest.Font);
    head.Text.resize(bytes);
    head.CharCount = AK;
    head.Width = FMetrics.TextWidth(head.Text, head.Font);
    AAtoms.insert(AAtoms.begin() + std::ptrdiff_t(AIndex) + 1, std::move(rest));
}

void TZTLineFlow::FinishLine(TZTContainer& C, const TZTAtoms& AAtoms, size_t AFrom, size_t ATo,
                             bool AHard, bool ASoft, int32_t AWidth, TZTFontRole ARole,
                             TZTAlign AAlign) const {
    const int32_t lineIndex = C.AddLine();
    const int32_t first = C.FragCount();
    const TZTLine* prev = lineIndex > 0 ? &C.Lines[size_t(lineIndex - 1)] : nullptr;
    const int32_t lineStart = prev ? prev->CharStart + prev->CharCount : 0;
    // On a hard line end the last atom read is the break, kept out of the visible atoms.
    const size_t visibleEnd = AHard ? ATo - 1 : ATo;
    size_t hangStart = visibleEnd;
    // After a soft break trailing spaces hang: they count no width and are not aligned.
    if (ASoft)
        while (hangStart > AFrom && AAtoms[hangStart - 1].Kind == akSpace) --hangStart;

    int32_t offset = lineStart;
    AddFragments(C, AAtoms, AFrom, hangStart, offset);
    int64_t x = 0;
    PlaceFragments(C, first, TabWidth(ZTFontSpec(ARole, false, false, false, false)), x);
    const int32_t lineWidth = ZTClampCoord(x);
    // The caret at the line end stands before hanging spaces and the break.
    const int32_t caretEnd = offset;

    AddLineEnd(C, AAtoms, hangStart, visibleEnd, AHard, lineWidth, offset);

    int64_t align = 0;
    if (AAlign == maCenter)
        align = (int64_t(AWidth) - lineWidth) / 2;
    else if (AAlign == maRight)
        align = int64_t(AWidth) - lineWidth;
    align = std::max<int64_t>(align, 0);
    int64_t ascent = 0;
    int64_t descent = 0;
    AlignAndMeasure(C, first, align, ARole, ascent, descent);

    TZTLine& line = C.Lines[size_t(lineIndex)];
    line.Y = C.Height;
    line.Height = ZTClampCoord(ascent + descent + FParams.LineGap);
    line.Baseline = ZTClampCoord(ascent);
    line.X = ZTClampCoord(align);
    line.Width = lineWidth;
    line.FirstFrag = first;
    line.FragCount = C.FragCount() - first;
    line.CharStart = lineStart;
    line.CharCount = offset - lineStart;
    line.CaretEnd = caretEnd;
    C.Height = ZTClampCoord(int64_t(C.Height) + line.Height);
}

// Hanging spaces (zero wide, at the line end) and the hard break.
void TZTLineFlow::AddLineEnd(TZTContainer& C, const TZTAtoms& AAtoms, size_t AHangStart,
                             size_t AVisibleEnd, bool AHard, int32_t ALineWidth,
                             int32_t& AOffset) const {
    if (AHangStart < AVisibleEnd) {
        // All hanging spaces form one fragment in the first space's style, placed at the visible
        // width.
        TZTFragment& f = C.Frags[size_t(C.AddFrag())];
        const TZTAtom& h = AAtoms[AHangStart];
        f.Kind = mfkText;
        f.X = ALineWidth;
        f.Font = h.Font;
        f.Strike = h.Strike;
        f.Under = h.Under;
        f.CharStart = AOffset;
        for (size_t i = AHangStart; i < AVisibleEnd; ++i) {
            f.Text = C.Texts.Append(f.Text, AAtoms[i].Text);
            f.CharCount += AAtoms[i].CharCount;
        }
        AOffset += f.CharCount;
    }
    if (AHard) {
        TZTFragment& f = C.Frags[size_t(C.AddFrag())];
        f.Kind = mfkBreak;
        f.X = ALineWidth;
        f.Text = "\n";
        f.Font = AAtoms[AVisibleEnd].Font;
        f.CharStart = AOffset;
        f.CharCount = 1;
        AOffset += 1;
    }
}

// Shifts the line's fragments by the alignment offset and takes the line's ascent
// and descent; images stand on the baseline.
void TZTLineFlow::AlignAndMeasure(TZTContainer& C, int32_t AFirst, int64_t AAlign,
                                  TZTFontRole ARole, int64_t& AAscent, int64_t& ADescent) const {
    for (size_t i = size_t(AFirst); i < C.Frags.size(); ++i) {
        TZTFragment& f = C.Frags[i];
        f.X = ZTClampCoord(f.X + AAlign);
        if (f.Kind == mfkImage) {
            AAscent = std::max<int64_t>(AAscent, f.Height);
        } else {
            AAscent = std::max<int64_t>(AAscent, FMetrics.Ascent(f.Font));
            ADescent = std::max<int64_t>(ADescent, FMetrics.Descent(f.Font));
        }
    }
    // A line with no fragment at all still gets the height of the role's base font.
    if (C.FragCount() == AFirst) {
        const TZTFontSpec base = ZTFontSpec(ARole, false, false, false, false);
        AAscent = FMetrics.Ascent(base);
        ADescent = FMetrics.Descent(base);
    }
}

void TZTLineFlow::AddFragments(TZTContainer& C, const TZTAtoms& AAtoms, size_t AFrom, size_t ATo,
                               int32_t& AOffset) const {
    size_t i = AFrom;
    while (i < ATo) {
        const TZTAtom& a = AAtoms[i];
        TZTFragment& f = C.Frags[size_t(C.AddFrag())];
        f.Font = a.Font;
        f.Strike = a.Strike;
        f.Under = a.Under;
        f.CharStart = AOffset;
        f.Text = C.Texts.Add(a.Text);
        f.CharCount = a.CharCount;
        f.Width = a.Width;
        ++i;
        switch (a.Kind) {
        case akTab:
            f.Kind = mfkTab;
            break;
        case akImage:
            f.Kind = mfkImage;
            f.Height = a.Height;
            break;
        case akChip:
            f.Kind = mfkChip;
            f.ChipGap = a.ChipGap;
            f.ChipFilled = a.ChipFilled;
            f.ChipRequired = a.ChipRequired;
            break;
        default: {
            f.Kind = mfkText;
            const size_t joinFrom = i;
            // Following words and spaces of the same style join this fragment; tabs, images and
            // chips always get their own.
            for (; i < ATo && JoinsText(a, AAtoms[i]); ++i) {
                f.Text = C.Texts.Append(f.Text, AAtoms[i].Text);
                f.CharCount += AAtoms[i].CharCount;
            }
            // Joined text is measured whole: kerning across the pieces counts.
            if (i > joinFrom) f.Width = FMetrics.TextWidth(f.Text, f.Font);
        }
        }
        f.Url = KeepUrl(C, a.Url);
        AOffset += f.CharCount;
    }
}

void TZTLineFlow::PlaceFragments(TZTContainer& C, int32_t AFirst, int32_t ATabW,
                                 int64_t& AX) const {
    for (size_t i = size_t(AFirst); i < C.Frags.size(); ++i) {
        TZTFragment& f = C.Frags[i];
        // A tab reaches the next stop from the line start: at x 70 with stops of 32 it is 26 wide;
        // a stop below 1 makes it zero wide.
        if (f.Kind == mfkTab) f.Width = ATabW < 1 ? 0 : ZTClampCoord(ATabW - AX % ATabW);
        f.X = ZTClampCoord(AX);
        AX += f.Width;
    }
}
