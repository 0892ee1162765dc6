// Links and images: link extents at the caret, setting and inserting links,
// inserting and sizing images, and inserting field and gap chips.
#include <algorithm>

#include "editing/ztedcore.h"
#include "model/zttext.h"

namespace {

// Line ends removed, blanks trimmed.
std::string CleanUrl(std::string_view AUrl) {
    // Drops every CR and LF, even those inside the URL, then trims the ends: "a\r\nb " gives "ab".
    std::string s;
    for (char c : AUrl)
        if (c != '\r' && c != '\n') s += c;
    return ZTTrimSpaces(s);
}

// Visible text of a link or the alternative text of an image: one line.
std::string OneLine(std::string_view AText, bool AInTable) {
    // CleanText runs with the table flag, then any remaining newlines become spaces so the text
    // stays on one line.
    std::string s = TZTEditCore::CleanText(AText, AInTable);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// The run starting exactly at AOffset when it is of one of the kinds, else null; a
// const run of a const list.
template <typename TList> auto RunStartingAt(TList* ARuns, int32_t AOffset, bool AChips) {
    using TResult = decltype(*ARuns->begin());
    // Runs are walked by their lengths, stopping once past AOffset, and only a run starting
    // exactly there counts: with "ab" followed by an image, offset 2 gives the image and offset 1
    // gives null. With AChips set, fields and gaps match; otherwise only images match.
    if (!ARuns) return TResult(nullptr);
    int64_t p = 0;
    for (const TResult r : *ARuns) {
        if (p > AOffset) break;
        const bool wanted = AChips ? r->Kind == mrField || r->Kind == mrGap : r->Kind == mrImage;
        if (p == AOffset && wanted) return r;
        p += ZTRunLength(*r);
    }
    return TResult(nullptr);
}

} // namespace

bool TZTEditCore::LinkRunBounds(const TZTPos& P, int32_t& AFrom, int32_t& ATo,
                                std::string& AUrl) const {
    AFrom = ATo = 0;
    AUrl.clear();
    const TZTRunList* runs = CellRuns(P.Block, P.Cell);
    if (!runs) return false;
    // starts[i] is where run i begins and starts[i+1] where it ends, so runs "ab" and "cd" give 0,
    // 2, 4.
    std::vector<int64_t> starts(size_t(runs->Count()) + 1, 0);
    for (int32_t i = 0; i < runs->Count(); ++i)
        starts[size_t(i) + 1] = starts[size_t(i)] + ZTRunLength((*runs)[i]);
    auto isLink = [runs](int32_t i) {
        return (*runs)[i].Kind == mrText && !(*runs)[i].Url.empty();
    };
    int32_t hit = -1;
    // The first pass takes a link that contains or ends at the caret, the second one that starts
    // at it, so a caret just after a link belongs to that link before any link that follows. With
    // "cd" a link, offset 4 hits it in the first pass and offset 2 only in the second.
    for (int32_t i = 0; i < runs->Count() && hit < 0; ++i)
        if (isLink(i) && starts[size_t(i)] < P.Offset && P.Offset <= starts[size_t(i) + 1]) hit = i;
    for (int32_t i = 0; i < runs->Count() && hit < 0; ++i)
        if (isLink(i) && starts[size_t(i)] <= P.Offset && P.Offset < starts[size_t(i) + 1]) hit = i;
    if (hit < 0) return false;
    AUrl = (*runs)[hit].Url;
    auto sameLink = [&](int32_t i) { return isLink(i) && (*runs)[i].Url == AUrl; };
    // Neighbouring link runs with the same URL, such as one link split into several styles, widen
    // the extent; ATo is capped at INT32_MAX.
    int32_t a = hit, b = hit;
    while (a > 0 && sameLink(a - 1)) --a;
    while (b + 1 < runs->Count() && sameLink(b + 1)) ++b;
    AFrom = int32_t(starts[size_t(a)]);
    ATo = int32_t(std::min<int64_t>(starts[size_t(b) + 1], INT32_MAX));
    return true;
}

std::string TZTEditCore::CurrentLinkUrl() const {
    if (FDoc.Count() == 0) return {};
    // Without a selection the result is the URL of the link at the caret, or empty.
    if (!HasSelection()) {
        int32_t a = 0, b = 0;
        std::string url;
        LinkRunBounds(SnapPos(FCaret), a, b, url);
        return url;
    }
    bool first = true;
    std::string url;
    // The callback compares each selected text run with the first run's URL; that URL is returned
    // only when EachSelectedTextRun reports that all of them matched, and empty otherwise.
    const bool same = EachSelectedTextRun([&](const TZTRun& ARun) {
        if (first) url = ARun.Url;
        first = false;
        return ARun.Url == url;
    });
    return same ? url : std::string();
}

bool TZTEditCore::SelectLinkAtCaret() {
    const TZTPos p = SnapPos(FCaret);
    int32_t a = 0, b = 0;
    std::string url;
    if (!LinkRunBounds(p, a, b, url)) return false;
    SetSel(ZTPos(p.Block, p.Cell, a), ZTPos(p.Block, p.Cell, b));
    FPendOn = false;
    SelectionChanged();
    return true;
}

bool TZTEditCore::SetLink(std::string_view AUrl) {
    // A link needs a selection to attach to, and the URL first loses its line ends and outer
    // blanks.
    if (!HasSelection()) return false;
    const std::string url = CleanUrl(AUrl);
    BeginTx(ukOther, 0);
    const bool changed = ApplyToSelection(misBold, false, url, true);
    EndTx(changed);
    return changed;
}

bool TZTEditCore::InsertLink(std::string_view AUrl, std::string_view AText) {
    const std::string url = CleanUrl(AUrl);
    // An empty cleaned URL inserts nothing and opens no transaction.
    if (url.empty()) return false;
    BeginTx(ukOther, 1);
    const bool hadSel = DeleteSelectionInternal();
    PrepareTarget();
    const TZTPos p = FCaret;
    TZTRunList* runs = EnsureCellRuns(p.Block, p.Cell);
    // With no run container at the caret, only a deleted selection counts as a change.
    if (!runs) {
        RenumberTx();
        EndTx(hadSel);
        return hadSel;
    }
    std::string text = OneLine(AText, FDoc.Blocks(p.Block).Kind == mbTable);
    // Empty link text falls back to the URL, made one line under table rules.
    if (text.empty()) text = OneLine(url, true);
    TZTInlineStyles styles;
    std::string inherited;
    // Styles are taken from the text at the offset; the inherited URL is set aside and the new URL
    // is used.
    runs->InheritAt(p.Offset, styles, inherited);
    runs->InsertTextAt(p.Offset, text, styles, url);
    // The caret moves past the inserted text by its ZTUTF8Length.
    const TZTPos after = ZTPos(p.Block, p.Cell, p.Offset + int32_t(ZTUTF8Length(text)));
    SetSel(after, after);
    RenumberTx();
    EndTx(true);
    return true;
}

// Shared by images and chips: a prepared run at the caret, replacing the selection.
bool TZTEditCore::InsertChipRun(std::unique_ptr<TZTRun> ARun) {
    BeginTx(ukOther, 1);
    const bool hadSel = DeleteSelectionInternal();
    PrepareTarget();
    const TZTPos p = FCaret;
    TZTRunList* runs = EnsureCellRuns(p.Block, p.Cell);
    if (runs) {
        // A chip occupies one offset, so the caret lands at Offset + 1, just after it.
        runs->Insert(runs->SplitAt(p.Offset), std::move(ARun));
        runs->Compact();
        SetSel(ZTPos(p.Block, p.Cell, p.Offset + 1), ZTPos(p.Block, p.Cell, p.Offset + 1));
    }
    RenumberTx();
    // Both the committed change and the result are true when the run went in or a selection was
    // deleted.
    EndTx(runs || hadSel);
    return runs || hadSel;
}

bool TZTEditCore::InsertImage(std::string_view AUrl, std::string_view AAlt) {
    const std::string url = CleanUrl(AUrl);
    if (url.empty()) return false;
    // Alt text is always made one line under table rules, whatever the target block is.
    return InsertChipRun(
        std::make_unique<TZTRun>(mrImage, OneLine(AAlt, true), TZTInlineStyles{}, url));
}

TZTRun* TZTEditCore::ImageRunAt(const TZTPos& P) {
    return RunStartingAt(CellRuns(P.Block, P.Cell), P.Offset, false);
}

TZTRun* TZTEditCore::ChipRunAt(const TZTPos& P) {
    return RunStartingAt(CellRuns(P.Block, P.Cell), P.Offset, true);
}

const TZTRun* TZTEditCore::ChipRunAt(const TZTPos& P) const {
    return RunStartingAt(CellRuns(P.Block, P.Cell), P.Offset, true);
}

TZTRun* TZTEditCore::SelectedImage(TZTPos& APos) {
    APos = ZTPos(0, 0, 0);
    TZTPos s, e;
    GetSelection(s, e);
    // An image counts as selected only when the selection spans exactly one offset within one
    // container and an image run starts there.
    if (s.Block != e.Block || s.Cell != e.Cell || e.Offset != s.Offset + 1) return nullptr;
    TZTRun* img = ImageRunAt(s);
    if (img) APos = s;
    return img;
}

bool TZTEditCore::SetImageSize(int32_t AWidth, int32_t AHeight) {
    TZTPos at;
    TZTRun* img = SelectedImage(at);
    // Under StandardOnly a size can only be cleared to zero.
    if (!img || (FStandardOnly && (AWidth > 0 || AHeight > 0))) return false;
    // Sizes are clamped to 0..10000, so -5 becomes 0 and 20000 becomes 10000; an unchanged size
    // returns false before any transaction opens.
    const int32_t w = std::clamp(AWidth, 0, 10000);
    const int32_t h = std::clamp(AHeight, 0, 10000);
    if (w == img->Width && h == img->Height) return false;
    BeginTx(ukOther, 1);
    // The image is looked up again at the same position once the transaction has begun, and the
    // new size is set on that run.
    img = ImageRunAt(at);
    img->Width = w;
    img->Height = h;
    EndTx(true);
    return true;
}

bool TZTEditCore::InsertField(std::string_view AName) {
    // Fields are refused under StandardOnly and for any name ZTIsValidFieldName rejects.
    if (FStandardOnly || !ZTIsValidFieldName(AName)) return false;
    return InsertChipRun(std::make_unique<TZTRun>(mrField, std::string(AName)));
}

bool TZTEditCore::InsertGap(std::string_view AName, bool ARequired, std::string_view AValue) {
    if (FStandardOnly) return false;
    // A name that is empty after ZTCleanGapName is refused; the value is cleaned the same way
    // ChangeGaps cleans it, so a gap filled either way holds the same text.
    std::string name = ZTCleanGapName(AName);
    if (name.empty()) return false;
    auto gap = std::make_unique<TZTRun>(mrGap, std::move(name));
    gap->Value = ZTCleanGapValue(AValue);
    gap->Required = ARequired;
    return InsertChipRun(std::move(gap));
}
