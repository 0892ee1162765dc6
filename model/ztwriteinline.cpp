// The self-checking inline writer: write, read back, compare, and where the
// reader sees something else, give up formatting on the run at fault.
#include <algorithm>
#include <memory>

#include "model/ztchars.h"
#include "model/ztfields.h"
#include "model/ztinline_internal.h"
#include "model/ztwriter.h"
#include "model/ztwriteraw.h"

namespace {

bool IsPlainText(const TZTRun& ARun) {
    return ARun.Kind == mrText && ARun.Url.empty() && !ARun.Styles.Has(misCode);
}
bool IsUncodedText(const TZTRun& ARun) {
    return ARun.Kind == mrText && !ARun.Styles.Has(misCode);
}
bool HasLineEnd(std::string_view S) {
    return S.find_first_of("\r\n") != std::string_view::npos;
}

const TZTInlineStyles EmphasisStyles{misBold, misItalic, misStrike, misUnderline};

// The reader looks for an image's closing bracket only so far ahead; an image
// with a longer label cannot be read back and is written as its text.
bool ImageTooLong(const TZTRun& ARun) {
    constexpr size_t limit = ztinline::TScanIndex::LookAhead - 1;
    // Escaping at most sextuples a byte; only long texts need the exact length.
    return ARun.Kind == mrImage && ARun.Text.size() * 6 + 32 >= limit &&
           ZTImageLabel(ARun, false).size() >= limit;
}

// True when preparing the runs could change them; the happy path then writes the
// caller's runs without copying them.
bool NeedsPreparation(const TZTRunList& ARuns, bool AFlat) {
    const int32_t n = ARuns.Count();
    if (n == 0) return false;
    if (AFlat &&
        std::any_of(ARuns.begin(), ARuns.end(), [](const auto& r) { return r->Kind == mrBreak; })) {
        return true;
    }
    if (ARuns[0].Kind == mrBreak || ARuns[n - 1].Kind == mrBreak) return true;
    bool lineStart = true;
    for (int32_t i = 0; i < n; ++i) {
        const TZTRun& r = ARuns[i];
        if (r.Kind == mrBreak) {
            if (i > 0 && IsUncodedText(ARuns[i - 1]) && ZTIsBlank(ARuns[i - 1].Text.back())) {
                return true;
            }
            lineStart = true;
            continue;
        }
        if (HasLineEnd(r.Text) || ImageTooLong(r)) return true;
        if (r.Kind == mrText) {
            if (r.Text.empty() || (i > 0 && r.SameFormat(ARuns[i - 1]))) return true;
            if (lineStart && IsPlainText(r) && ZTIsBlank(r.Text.front())) return true;
            if (!(r.Styles * EmphasisStyles).Empty() &&
                (ZTIsBlank(r.Text.front()) || ZTIsBlank(r.Text.back()))) {
                return true;
            }
        }
        lineStart = false;
    }
    const TZTRun& last = ARuns[n - 1];
    return IsPlainText(last) && ZTIsBlank(last.Text.back());
}

void StripLeadingBlanks(TZTRunList& ARuns, int32_t AFrom) {
    for (int32_t i = AFrom; i < ARuns.Count() && IsPlainText(ARuns[i]); ++i) {
        auto& t = ARuns[i].Text;
        t.erase(0, std::min(t.find_first_not_of(" \t"), t.size()));
        if (!t.empty()) return;
    }
}

// Walks back from AFrom over text runs that AStrips accepts, removing the bytes
// of ABytes at their ends while a run empties.
template <typename TAccept>
void StripTrailing(TZTRunList& ARuns, int32_t AFrom, const char* ABytes, TAccept AAccept) {
    for (int32_t i = AFrom; i >= 0 && AAccept(ARuns[i]); --i) {
        auto& t = ARuns[i].Text;
        const size_t keep = t.find_last_not_of(ABytes);
        t.resize(keep == std::string::npos ? 0 : keep + 1);
        if (!t.empty()) return;
    }
}

// The runs the reader can give back: no line ends inside text, no blanks at line
// edges (Markdown cannot hold them), emphasis not starting or ending in blanks.
// Where a line holds everything (headings, cells) a break is just a space.
void PrepareRuns(TZTRunList& ARuns, bool AFlat) {
    if (AFlat) {
        for (int32_t i = 0; i < ARuns.Count(); ++i) {
            if (ARuns[i].Kind != mrBreak) continue;
            StripTrailing(ARuns, i - 1, " \t", IsUncodedText);
            ARuns.Delete(i);
            ARuns.Insert(i, std::make_unique<TZTRun>(mrText, " "));
            StripLeadingBlanks(ARuns, i + 1);
        }
    }
    ARuns.Normalize();
    for (const auto& r : ARuns) {
        if (ImageTooLong(*r)) {
            r->Kind = mrText;
            r->Url.clear();
            r->Value.clear();
            r->Width = r->Height = 0;
        }
        if (r->Kind != mrText && r->Kind != mrImage) continue;
        for (char& c : r->Text) {
            if (c == '\r' || c == '\n') c = ' ';
        }
    }
    StripLeadingBlanks(ARuns, 0);
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        if (ARuns[i].Kind != mrBreak) continue;
        StripTrailing(ARuns, i - 1, " \t", IsUncodedText);
        StripLeadingBlanks(ARuns, i + 1);
    }
    StripTrailing(ARuns, ARuns.Count() - 1, " \t", IsPlainText);
    ARuns.TrimStyleEdges();
}

std::unique_ptr<TZTRunList> CloneRuns(const TZTRunList& ARuns) {
    auto copy = std::make_unique<TZTRunList>();
    copy->Assign(ARuns);
    return copy;
}

// One annotated position of a run list: a byte of text or a whole other run.
class TAnnotCursor {
public:
    TAnnotCursor(const TZTRunList& ARuns, bool AFlatBreaks) : FRuns(ARuns), FFlat(AFlatBreaks) {
        SkipEmpty();
    }
    bool Done() const { return FRun >= FRuns.Count(); }
    int32_t Run() const { return FRun; }
    void Next() { Advance(1); }
    void Advance(size_t ABytes) {
        FByte += ABytes;
        SkipEmpty();
    }
    // The rest of a text run from this position; empty for other runs.
    std::string_view TextRest() const {
        const TZTRun& r = FRuns[FRun];
        return r.Kind == mrText ? std::string_view(r.Text).substr(FByte) : std::string_view{};
    }
    // The run's key: kind, link, and every field of an image, field or gap.
    // It changes only between runs, so callers compare it once per run pair.
    bool SameKey(const TAnnotCursor& B) const {
        if (IsText() != B.IsText()) return false;
        if (IsText()) return Url() == B.Url();
        const TZTRun& a = FRuns[FRun];
        const TZTRun& b = B.FRuns[B.FRun];
        if (a.Kind != b.Kind) return false;
        switch (a.Kind) {
        case mrImage:
            return a.Text == b.Text && a.Url == b.Url && a.Value == b.Value && a.Width == b.Width &&
                   a.Height == b.Height;
        case mrField:
            return a.Text == b.Text;
        case mrGap:
            return a.Text == b.Text && a.Required == b.Required &&
                   ZTCleanGapValue(a.Value) == ZTCleanGapValue(b.Value);
        default:
            return true;
        }
    }
    // Character and styles of this position (text) agree; other runs have none.
    bool SameChar(const TAnnotCursor& B) const {
        return !IsText() || (Char() == B.Char() && Styles() == B.Styles());
    }

private:
    // A break written as a space in a heading or cell reads back as a plain space.
    bool FlatBreak() const { return FFlat && FRuns[FRun].Kind == mrBreak; }
    bool IsText() const { return FRuns[FRun].Kind == mrText || FlatBreak(); }
    char Char() const { return FlatBreak() ? ' ' : FRuns[FRun].Text[FByte]; }
    TZTInlineStyles Styles() const { return FlatBreak() ? TZTInlineStyles{} : FRuns[FRun].Styles; }
    std::string_view Url() const { return FlatBreak() ? std::string_view{} : FRuns[FRun].Url; }
    void SkipEmpty() {
        while (FRun < FRuns.Count()) {
            const TZTRun& r = FRuns[FRun];
            if (r.Kind == mrText ? FByte < r.Text.size() : FByte == 0) return;
            ++FRun;
            FByte = 0;
        }
    }

    const TZTRunList& FRuns;
    const bool FFlat;
    int32_t FRun = 0;
    size_t FByte = 0;
};

// Index of the first run of AWanted that the reader did not give back as it is;
// -1 when both agree.
int32_t FindBadRun(const TZTRunList& AWanted, const TZTRunList& ARead, bool AFlat) {
    TAnnotCursor a(AWanted, AFlat);
    TAnnotCursor b(ARead, false);
    int32_t keyRunA = -1, keyRunB = -1;
    bool sameKey = false;
    while (!a.Done()) {
        if (b.Done()) return a.Run();
        if (a.Run() != keyRunA || b.Run() != keyRunB) {
            keyRunA = a.Run();
            keyRunB = b.Run();
            sameKey = a.SameKey(b);
        }
        if (!sameKey || !a.SameChar(b)) return a.Run();
        // Within two text runs of one format, compare the common stretch at once.
        const std::string_view ta = a.TextRest(), tb = b.TextRest();
        const size_t common = std::min(ta.size(), tb.size());
        if (common > 1) {
            if (ta.substr(0, common) != tb.substr(0, common)) return a.Run();
            a.Advance(common);
            b.Advance(common);
            continue;
        }
        a.Next();
        b.Next();
    }
    return b.Done() ? -1 : AWanted.Count() - 1;
}

// Gives up one property of the run nearest to AIndex that still has one.
bool Degrade(TZTRunList& ARuns, int32_t AIndex) {
    const int32_t n = ARuns.Count();
    for (int32_t step = 0; step <= 2 * n; ++step) {
        const int32_t i = AIndex + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
        if (i < 0 || i >= n) continue;
        TZTRun& r = ARuns[i];
        switch (r.Kind) {
        case mrImage:
            // A linked picture first gives up its link, then becomes its text.
            if (r.Value.empty()) {
                r.Kind = mrText;
                r.Url.clear();
                r.Width = r.Height = 0;
            }
            r.Value.clear();
            return true;
        case mrField:
        case mrGap:
            r.Text = ZTFieldToken(r, false);
            r.Kind = mrText;
            r.Value.clear();
            r.Required = false;
            return true;
        case mrBreak:
            break;
        case mrText:
            if (!(r.Styles - TZTInlineStyles{misCode}).Empty()) {
                r.Styles = r.Styles * TZTInlineStyles{misCode};
                return true;
            }
            if (!r.Url.empty()) {
                r.Url.clear();
                return true;
            }
            if (r.Styles.Has(misCode)) {
                r.Styles = {};
                return true;
            }
            break;
        }
    }
    return false;
}

void ReadBack(const std::string& AText, bool AInCell, TZTRunList& ARuns) {
    if (!AInCell) {
        ZTParseInline(AText, ARuns);
        return;
    }
    // The table reader turns every backslash-pipe into a pipe before reading a cell.
    std::string cell;
    cell.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        if (AText[i] == '\\' && i + 1 < AText.size() && AText[i + 1] == '|') ++i;
        cell += AText[i];
    }
    ZTParseInline(cell, ARuns);
}

} // namespace

std::string ZTWriteInline(const TZTRunList& ARuns, bool AInCell, bool ANoBreak) {
    const bool flat = AInCell || ANoBreak;
    std::unique_ptr<TZTRunList> copy;
    if (NeedsPreparation(ARuns, flat)) {
        copy = CloneRuns(ARuns);
        PrepareRuns(*copy, flat);
    }
    const int32_t limit = 3 * ARuns.Count() + 4;
    TZTRunList readBack;
    const auto writeChecked = [&](const TZTRunList& ARunsToWrite, TZTRawOptions AOptions,
                                  int32_t& ABad) {
        AOptions.InCell = AInCell;
        AOptions.NoBreak = ANoBreak;
        std::string text = ZTWriteInlineRaw(ARunsToWrite, AOptions);
        ReadBack(text, AInCell, readBack);
        ABad = FindBadRun(ARunsToWrite, readBack, flat);
        return text;
    };
    // Before anything is given up, other ways of writing the same emphasis:
    // italic as "_" keeps it apart from bold (where a word does not hold it),
    // overlapping styles can be split at the other end, and bold as "__" keeps
    // it apart from italic stars that can both open and close.
    constexpr TZTRawOptions otherWays[] = {
        {.ItalicUnderscore = true}, {.ItalicByPlace = true},
        {.ShorterInside = true},    {.ItalicUnderscore = true, .ShorterInside = true},
        {.BoldUnderscore = true},
    };
    for (int32_t attempt = 1;; ++attempt) {
        const TZTRunList& runs = copy ? *copy : ARuns;
        int32_t bad = -1;
        std::string text = writeChecked(runs, {}, bad);
        if (bad < 0) return text;
        for (const TZTRawOptions& way : otherWays) {
            int32_t badOther = -1;
            std::string other = writeChecked(runs, way, badOther);
            if (badOther < 0) return other;
        }
        if (attempt > limit) return text;
        if (!copy) copy = CloneRuns(ARuns);
        if (!Degrade(*copy, bad)) return text;
        PrepareRuns(*copy, flat);
    }
}
