/*
 * Implements the document model: inline runs, blocks that hold runs or table rows, and the
 * document's block list with change notification. TZTRunList keeps a normal form in which Compact
 * drops empty text runs and merges neighbours of the same format. Its editing methods address
 * content by character offset, where a text run counts its UTF-8 characters and every other run
 * counts one. Runs, blocks, rows and cells are allocated through shared short-array pools or
 * per-type cell pools. Document edits call Changed, which fires OnChange only while FUpdateCount
 * is zero.
 */
#include "model/ztmodel.h"

#include <algorithm>

#include "model/ztblockwalk.h"
#include "model/ztcellpool.h"
#include "model/ztchars.h"
#include "model/zttext.h"

// ---- TZTRun ---------------------------------------------------------------

TZTRun::TZTRun(TZTRunKind AKind, std::string_view AText, TZTInlineStyles AStyles,
               std::string_view AUrl)
    : Text(AText), Url(AUrl), Styles(AStyles), Kind(AKind) {}

namespace {

// Records that nearly fill a cell of the short-array pools share them (each pool
// keeps a partly used slab, so fewer pools hold less); others have a pool of their own.
template <typename T>
constexpr bool SharesShortArrays = ZTShortArrayBytes(sizeof(T)) < sizeof(T) + 16;

// Records whose size nearly fills a short-array cell use the shared pool. Otherwise, with
// ZT_CELL_POOLS off, the global allocator is used, else the pool for T. Both pools allocate
// sizeof(T), not ASize.
template <typename T> void* NewCell(size_t ASize) {
    if constexpr (SharesShortArrays<T>) return ZTShortArrayAllocate(sizeof(T));
    if (!ZT_CELL_POOLS) return ::operator new(ASize);
    return TZTCellPool<T>::Allocate();
}

// Must make the same choice as NewCell for the same T, so that each cell goes back to where it
// came from.
template <typename T> void DeleteCell(void* ACell) {
    if constexpr (SharesShortArrays<T>) return ZTShortArrayFree(ACell, sizeof(T));
    if (!ZT_CELL_POOLS) return ::operator delete(ACell);
    TZTCellPool<T>::Free(ACell);
}

} // namespace

// Runs, blocks, table rows and cells all route their class-level new and delete through NewCell
// and DeleteCell.
void* TZTRun::operator new(size_t ASize) {
    return NewCell<TZTRun>(ASize);
}

void TZTRun::operator delete(void* ARun) {
    DeleteCell<TZTRun>(ARun);
}

std::unique_ptr<TZTRun> TZTRun::Clone() const {
    return std::make_unique<TZTRun>(*this);
}

bool TZTRun::SameFormat(const TZTRun& ARun) const {
    // Only text runs merge. Images, breaks, fields and gaps never count as the same format, not
    // even with each other.
    return Kind == mrText && ARun.Kind == mrText && Styles == ARun.Styles && Url == ARun.Url;
}

int64_t ZTRunLength(const TZTRun& ARun) {
    // Each non-text run counts as one character, which is the unit all offsets in this model use.
    return ARun.Kind == mrText ? ZTUTF8Length(ARun.Text) : 1;
}

// ---- TZTRunList: container ------------------------------------------------

TZTRun& TZTRunList::Add(std::unique_ptr<TZTRun> ARun) {
    FItems.push_back(std::move(ARun));
    return *FItems.back();
}

TZTRun& TZTRunList::Insert(int32_t AIndex, std::unique_ptr<TZTRun> ARun) {
    // Out-of-range indexes are clamped, so a negative index inserts first and a large one appends.
    const int32_t at = std::clamp(AIndex, 0, Count());
    return **FItems.insert(FItems.begin() + at, std::move(ARun));
}

void TZTRunList::Delete(int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count()) FItems.erase(FItems.begin() + AIndex);
}

std::unique_ptr<TZTRun> TZTRunList::Extract(int32_t AIndex) {
    // An invalid index returns nullptr and leaves the list unchanged.
    if (AIndex < 0 || AIndex >= Count()) return nullptr;
    std::unique_ptr<TZTRun> run = std::move(FItems[size_t(AIndex)]);
    FItems.erase(FItems.begin() + AIndex);
    return run;
}

TZTRun& TZTRunList::AddText(std::string_view AText, TZTInlineStyles AStyles,
                            std::string_view AUrl) {
    return Add(std::make_unique<TZTRun>(mrText, std::string(AText), AStyles, std::string(AUrl)));
}

TZTRun& TZTRunList::AddImage(std::string_view AAlt, std::string_view AUrl, int32_t AWidth,
                             int32_t AHeight) {
    TZTRun& run = Add(
        std::make_unique<TZTRun>(mrImage, std::string(AAlt), TZTInlineStyles{}, std::string(AUrl)));
    run.Width = AWidth;
    run.Height = AHeight;
    return run;
}

TZTRun& TZTRunList::AddBreak() {
    return Add(std::make_unique<TZTRun>(mrBreak));
}

// ---- TZTRunList: normal form ----------------------------------------------

void TZTRunList::Compact() {
    // Compacts in one pass: w is the next slot to write, i is the first run of a group, and j is
    // the end of that group.
    const size_t n = FItems.size();
    size_t w = 0;
    size_t i = 0;
    while (i < n) {
        TZTRun& r = *FItems[i];
        // Empty text runs are dropped wherever they stand.
        if (r.Kind == mrText && r.Text.empty()) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t total = r.Text.size();
        bool merged = false;
        while (j < n) {
            const TZTRun& g = *FItems[j];
            // Empty text runs inside a group are passed over, so "a", "", "b" of one format become
            // "ab".
            if (g.Kind == mrText && g.Text.empty()) {
            } else if (r.SameFormat(g)) {
                total += g.Text.size();
                merged = true;
            } else {
                break;
            }
            ++j;
        }
        // The sizes are summed first, so the merged string is allocated only once.
        if (merged) {
            r.Text.reserve(total);
            for (size_t k = i + 1; k < j; ++k) r.Text += FItems[k]->Text;
        }
        // The runs merged into r stay in their slots and are destroyed by later moves or the final
        // resize.
        if (w != i) FItems[w] = std::move(FItems[i]);
        ++w;
        i = j;
    }
    FItems.resize(w);
}

void TZTRunList::Normalize() {
    // Breaks are stripped after compacting, so a break that dropping empty runs leaves at an edge
    // is also removed.
    Compact();
    size_t head = 0;
    while (head < FItems.size() && FItems[head]->Kind == mrBreak) ++head;
    FItems.erase(FItems.begin(), FItems.begin() + long(head));
    while (!FItems.empty() && FItems.back()->Kind == mrBreak) FItems.pop_back();
}

namespace {

size_t LeadingBlanks(std::string_view S) {
    size_t k = 0;
    while (k < S.size() && ZTIsBlank(S[k])) ++k;
    return k;
}

size_t TrailingBlanks(std::string_view S) {
    size_t k = 0;
    while (k < S.size() && ZTIsBlank(S[S.size() - 1 - k])) ++k;
    return k;
}

} // namespace

namespace {

// Moves the blanks at both ends of one stretch of runs that carry AStyle out of it.
void TrimStretch(TZTRunList::TItems& AStretch, TZTInlineStyle AStyle) {
    // The style alone as a set; it is subtracted from the split-off blanks.
    const TZTInlineStyles without = TZTInlineStyles{AStyle};
    for (size_t l = 0; l < AStretch.size(); ++l) {
        TZTRun& r = *AStretch[l];
        const size_t m = LeadingBlanks(r.Text);
        // Walks forward through runs that are all blanks, clearing the style on each. Example:
        // bold " " then bold " x" become plain " ", plain " ", bold "x".
        if (m == 0) break;
        if (m < r.Text.size()) {
            auto blanks =
                std::make_unique<TZTRun>(mrText, r.Text.substr(0, m), r.Styles - without, r.Url);
            r.Text.erase(0, m);
            AStretch.insert(AStretch.begin() + long(l), std::move(blanks));
            break;
        }
        r.Styles.Exclude(AStyle);
    }
    for (size_t l = AStretch.size(); l-- > 0;) {
        TZTRun& r = *AStretch[l];
        // The backward pass stops at a run the forward pass stripped, so an all-blank stretch is
        // not handled twice.
        if (!r.Styles.Has(AStyle)) break;
        const size_t m = TrailingBlanks(r.Text);
        if (m == 0) break;
        // Only some of the text is blank: the trailing blanks are split into a plain run after it.
        if (m < r.Text.size()) {
            auto blanks = std::make_unique<TZTRun>(mrText, r.Text.substr(r.Text.size() - m),
                                                   r.Styles - without, r.Url);
            r.Text.resize(r.Text.size() - m);
            AStretch.insert(AStretch.begin() + long(l) + 1, std::move(blanks));
            break;
        }
        r.Styles.Exclude(AStyle);
    }
}

} // namespace

// Each pass that has blanks to move rebuilds the list, so that splitting many
// stretches stays linear; most lists have none and are left as they are.
bool TZTRunList::MoveBlanksOutOfStyles() {
    // Code text is left out, since its blanks are content.
    auto styledText = [](const TZTRun& ARun) {
        return ARun.Kind == mrText && !ARun.Styles.Has(misCode);
    };
    // present gathers the styles of all styled text, so a style no run has costs no scan.
    TZTInlineStyles present;
    for (const auto& run : FItems)
        if (styledText(*run)) present = present + run->Styles;
    bool changed = false;
    // Each style gets its own pass, because stretches of different styles can overlap.
    for (TZTInlineStyle st : {misBold, misItalic, misStrike, misUnderline}) {
        if (!present.Has(st)) continue;
        auto styled = [&](const TZTRun& ARun) { return styledText(ARun) && ARun.Styles.Has(st); };
        // The end of the stretch of styled runs of one link that starts at AFrom.
        auto stretchEnd = [&](size_t AFrom) {
            size_t k = AFrom + 1;
            // A stretch also ends where the URL changes, so blanks are moved out at link edges.
            while (k < FItems.size() && styled(*FItems[k]) && FItems[k]->Url == FItems[AFrom]->Url)
                ++k;
            return k;
        };
        bool blanks = false;
        // A cheap scan comes first; the list is rebuilt only when some stretch starts or ends with
        // blanks.
        for (size_t j = 0; j < FItems.size() && !blanks;) {
            if (!styled(*FItems[j])) {
                ++j;
                continue;
            }
            const size_t k = stretchEnd(j);
            blanks = LeadingBlanks(FItems[j]->Text) > 0 || TrailingBlanks(FItems[k - 1]->Text) > 0;
            j = k;
        }
        if (!blanks) continue;
        changed = true;
        TItems out;
        out.reserve(FItems.size());
        TItems stretch;
        size_t j = 0;
        while (j < FItems.size()) {
            if (!styled(*FItems[j])) {
                out.push_back(std::move(FItems[j++]));
                continue;
            }
            const size_t k = stretchEnd(j);
            stretch.clear();
            for (size_t l = j; l < k; ++l) stretch.push_back(std::move(FItems[l]));
            TrimStretch(stretch, st);
            for (auto& run : stretch) out.push_back(std::move(run));
            j = k;
        }
        // After the swap, out holds the emptied slots of the old list and frees them.
        FItems.swap(out);
    }
    return changed;
}

void TZTRunList::TrimStyleEdges() {
    // Normalize merges the split-off blanks with neighbouring runs of the same format and removes
    // breaks at the ends.
    MoveBlanksOutOfStyles();
    Normalize();
}

void TZTRunList::Assign(const TZTRunList& ASource) {
    // Without this check, self-assignment would clear the source before copying it.
    if (&ASource == this) return;
    FItems.clear();
    FItems.reserve(ASource.FItems.size());
    for (const auto& r : ASource.FItems) FItems.push_back(r->Clone());
}

void TZTRunList::AppendRuns(const TZTRunList& ASource) {
    const size_t n = ASource.FItems.size();
    for (size_t i = 0; i < n; ++i) FItems.push_back(ASource.FItems[i]->Clone());
    // Compact merges the first appended run into the last existing run when their formats match.
    Compact();
}

// ---- TZTRunList: positions ------------------------------------------------

std::string TZTRunList::PlainText() const {
    std::string s;
    for (const auto& r : FItems) {
        switch (r->Kind) {
        case mrText:
        case mrImage:
            s += r->Text;
            break;
        case mrBreak:
            // A break reads as a space and a field as its name in double braces; an image
            // contributes its alt text.
            s += ' ';
            break;
        case mrField:
            s += "{{" + r->Text + "}}";
            break;
        case mrGap:
            s += r->Value;
            break;
        }
    }
    return s;
}

int64_t TZTRunList::CharCount() const {
    int64_t n = 0;
    for (const auto& r : FItems) n += ZTRunLength(*r);
    return n;
}

int64_t TZTRunList::CharCountUpTo(int64_t ALimit) const {
    int64_t n = 0;
    for (const auto& r : FItems) {
        if (n >= ALimit) break;
        n += r->Kind == mrText ? ZTUTF8LengthUpTo(r->Text, ALimit - n) : 1;
    }
    // A non-text run can push n past ALimit, so the result is clamped; a negative limit gives 0.
    return std::min(n, std::max<int64_t>(ALimit, 0));
}

// Returns the index of the first run at or after AOffset, splitting a text run that straddles it.
// Example: "abc", "de" split at 2 become "ab", "c", "de", and 1 is returned.
int32_t TZTRunList::SplitAt(int64_t AOffset) {
    int64_t p = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        // An offset on a run boundary returns that run's index without splitting; an offset past
        // the end returns Count().
        if (p >= AOffset) return i;
        TZTRun& r = (*this)[i];
        if (r.Kind != mrText) {
            ++p;
            continue;
        }
        int64_t cut = 0, count = 0;
        ZTUTF8Walk(r.Text, AOffset - p, cut, count);
        // When the walk reaches the end of the run, no split is needed and counting moves on.
        if (size_t(cut) < r.Text.size()) {
            Insert(i + 1,
                   std::make_unique<TZTRun>(mrText, r.Text.substr(size_t(cut)), r.Styles, r.Url));
            r.Text.resize(size_t(cut));
            return i + 1;
        }
        p += count;
    }
    return Count();
}

// Text of the same format as the run it touches goes into that run in place: a
// long paragraph is not split and joined again on every key. Compact then makes
// the list what splitting, inserting and compacting would have made.
void TZTRunList::InsertTextAt(int64_t AOffset, std::string_view AText, TZTInlineStyles AStyles,
                              std::string_view AUrl) {
    if (AText.empty()) return;
    int64_t p = 0;
    for (auto& r : FItems) {
        if (r->Kind != mrText) {
            // A non-text run at or after the offset means the text goes before it, through
            // SplitAt.
            if (p >= AOffset) break;
            ++p;
            continue;
        }
        int64_t cut = 0, count = 0;
        ZTUTF8Walk(r->Text, AOffset - p, cut, count);
        // At a boundary between two text runs the left one is tried first, since its walk ends
        // exactly at AOffset.
        if (p + count == AOffset && r->Styles == AStyles && r->Url == AUrl) {
            r->Text.insert(size_t(cut), AText);
            Compact();
            return;
        }
        // The offset falls inside a run of another format, which SplitAt must split.
        if (size_t(cut) < r->Text.size()) break;
        p += count;
    }
    // Compact merges the new run with a neighbour of the same format.
    Insert(SplitAt(AOffset),
           std::make_unique<TZTRun>(mrText, std::string(AText), AStyles, std::string(AUrl)));
    Compact();
}

void TZTRunList::InsertBreakAt(int64_t AOffset) {
    Insert(SplitAt(AOffset), std::make_unique<TZTRun>(mrBreak));
}

// A range inside one text run is erased in place, for the same reason as in InsertTextAt.
void TZTRunList::DeleteRange(int64_t AFrom, int64_t ATo) {
    // An empty or reversed range does nothing.
    if (AFrom >= ATo) return;
    const auto eraseInPlace = [&] {
        int64_t p = 0;
        for (auto& r : FItems) {
            if (r->Kind != mrText) {
                if (p >= AFrom) return false;
                ++p;
                continue;
            }
            int64_t from = 0, count = 0;
            ZTUTF8Walk(r->Text, AFrom - p, from, count);
            if (size_t(from) < r->Text.size()) {
                int64_t bytes = 0, taken = 0;
                ZTUTF8Walk(std::string_view(r->Text).substr(size_t(from)), ATo - AFrom, bytes,
                           taken);
                // The range runs past this run, so it spans several runs and the splitting path is
                // used instead.
                if (taken < ATo - AFrom) return false;
                r->Text.erase(size_t(from), size_t(bytes));
                return true;
            }
            p += count;
        }
        return false;
    };
    // A negative start skips the in-place path; SplitAt treats it as 0.
    if (AFrom < 0 || !eraseInPlace()) {
        const int32_t a = SplitAt(AFrom);
        const int32_t b = SplitAt(ATo);
        // Splitting at both ends isolates the deleted runs as the index range [a, b).
        FItems.erase(FItems.begin() + a, FItems.begin() + b);
    }
    Compact();
}

// Each run's overlap with [AFrom, ATo) is copied: text is cut by character, and other runs are
// cloned whole. AddText does not merge the copies in ADest.
void TZTRunList::CopyRange(int64_t AFrom, int64_t ATo, TZTRunList& ADest) const {
    int64_t p = 0;
    for (const auto& r : FItems) {
        const int64_t len = ZTRunLength(*r);
        const int64_t a = std::max(AFrom, p);
        const int64_t b = std::min(ATo, p + len);
        if (a < b) {
            if (r->Kind == mrText) {
                const int64_t from = ZTUTF8Offset(r->Text, a - p);
                const int64_t to = ZTUTF8Offset(r->Text, b - p);
                ADest.AddText(std::string_view(r->Text).substr(size_t(from), size_t(to - from)),
                              r->Styles, r->Url);
            } else {
                ADest.Add(r->Clone());
            }
        }
        p += len;
        if (p >= ATo) break;
    }
}

// Picks the format that text typed at AOffset takes: the styles of the text before it, else of the
// text after it. The URL is taken only when both sides are text of the same link, so typing at a
// link's edge does not extend the link.
void TZTRunList::InheritAt(int64_t AOffset, TZTInlineStyles& AStyles, std::string& AUrl) const {
    AStyles = {};
    AUrl.clear();
    const TZTRun* left = nullptr;
    const TZTRun* right = nullptr;
    int64_t p = 0;
    for (const auto& r : FItems) {
        if (p > AOffset) break;
        // Counting one past the offset tells all that matters about the run there.
        const int64_t end =
            p + (r->Kind == mrText ? ZTUTF8LengthUpTo(r->Text, AOffset - p + 1) : 1);
        // left holds the character before the offset and right the character at it.
        if (p < AOffset && AOffset <= end) left = r.get();
        if (p <= AOffset && AOffset < end) right = r.get();
        p = end;
    }
    if (left && left->Kind == mrText) {
        AStyles = left->Styles;
        if (right && right->Kind == mrText && right->Url == left->Url) AUrl = left->Url;
    } else if (right && right->Kind == mrText) {
        AStyles = right->Styles;
    }
}

// ---- TZTBlock ---------------------------------------------------------------

TZTBlock::TZTBlock(TZTBlockKind AKind) : Level(AKind == mbHeading ? 1 : 0), Kind(AKind) {}

void* TZTBlock::operator new(size_t ASize) {
    return NewCell<TZTBlock>(ASize);
}

void TZTBlock::operator delete(void* ABlock) {
    DeleteCell<TZTBlock>(ABlock);
}

void* TZTTableRow::operator new(size_t ASize) {
    return NewCell<TZTTableRow>(ASize);
}

void TZTTableRow::operator delete(void* ARow) {
    DeleteCell<TZTTableRow>(ARow);
}

void* TZTTableCell::operator new(size_t ASize) {
    return NewCell<TZTTableCell>(ASize);
}

void TZTTableCell::operator delete(void* ACell) {
    DeleteCell<TZTTableCell>(ACell);
}

bool TZTBlock::HasRuns() const {
    // Only these four kinds carry inline runs.
    return Kind == mbParagraph || Kind == mbHeading || Kind == mbQuote || Kind == mbListItem;
}

TZTTableRow& TZTBlock::AddRow() {
    Rows.push_back(std::make_unique<TZTTableRow>());
    return *Rows.back();
}

// Deep copy: runs are cloned and every table row and cell is rebuilt, copying only each cell's
// runs.
void TZTBlock::Assign(const TZTBlock& ASource) {
    if (&ASource == this) return;
    Kind = ASource.Kind;
    Level = ASource.Level;
    Ordered = ASource.Ordered;
    Number = ASource.Number;
    Joined = ASource.Joined;
    Code = ASource.Code;
    Lang = ASource.Lang;
    Align = ASource.Align;
    Aligns = ASource.Aligns;
    Runs.Assign(ASource.Runs);
    Rows.clear();
    Rows.reserve(ASource.Rows.size());
    for (const auto& sourceRow : ASource.Rows) {
        TZTTableRow& row = AddRow();
        row.Cells.reserve(sourceRow->Cells.size());
        for (const auto& sourceCell : sourceRow->Cells) {
            row.Cells.push_back(std::make_unique<TZTTableCell>());
            row.Cells.back()->Runs.Assign(sourceCell->Runs);
        }
    }
}

void TZTBlock::Swap(TZTBlock& AOther) {
    std::swap(Kind, AOther.Kind);
    std::swap(Level, AOther.Level);
    std::swap(Ordered, AOther.Ordered);
    std::swap(Number, AOther.Number);
    std::swap(Joined, AOther.Joined);
    Runs.Swap(AOther.Runs);
    std::swap(Code, AOther.Code);
    std::swap(Lang, AOther.Lang);
    std::swap(Align, AOther.Align);
    Rows.swap(AOther.Rows);
    Aligns.swap(AOther.Aligns);
}

std::unique_ptr<TZTBlock> TZTBlock::Clone() const {
    auto block = std::make_unique<TZTBlock>(Kind);
    block->Assign(*this);
    return block;
}

int32_t ZTTableColCount(const TZTBlock& ABlock) {
    size_t cols = ABlock.Aligns.size();
    // The count is the larger of the number of alignments and the widest row, so ragged rows are
    // covered.
    for (const auto& row : ABlock.Rows) cols = std::max(cols, row->Cells.size());
    return int32_t(cols);
}

// ---- TZTDocument ------------------------------------------------------------

void TZTDocument::Clear() {
    FBlocks.clear();
    Changed();
}

TZTBlock& TZTDocument::AddBlock(TZTBlockKind AKind) {
    FBlocks.push_back(std::make_unique<TZTBlock>(AKind));
    return *FBlocks[FBlocks.size() - 1];
}

TZTBlock& TZTDocument::InsertBlock(int32_t AIndex, TZTBlockKind AKind) {
    return InsertBlockObject(AIndex, std::make_unique<TZTBlock>(AKind));
}

void TZTDocument::DeleteBlock(int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count()) FBlocks.erase(size_t(AIndex));
}

TZTBlock& TZTDocument::InsertBlockObject(int32_t AIndex, std::unique_ptr<TZTBlock> ABlock) {
    // As with runs, the index is clamped, so a bad index inserts at an end.
    const int32_t at = std::clamp(AIndex, 0, Count());
    FBlocks.insert(size_t(at), std::move(ABlock));
    return *FBlocks[size_t(at)];
}

std::unique_ptr<TZTBlock> TZTDocument::ExtractBlock(int32_t AIndex) {
    if (AIndex < 0 || AIndex >= Count()) return nullptr;
    return FBlocks.extract(size_t(AIndex));
}

// The range is clamped to the document, and a fresh numbering is fed each block, so counting
// starts anew at AFrom.
void TZTDocument::RenumberLists(int32_t AFrom, int32_t ATo) {
    TZTListNumbering numbering;
    ATo = std::min(ATo, Count() - 1);
    for (int32_t i = std::max(AFrom, 0); i <= ATo; ++i) {
        TZTBlock& b = Blocks(i);
        b.Number = numbering.Feed(b);
    }
}

void TZTDocument::EndUpdate() {
    // Surplus calls keep the count at zero and still notify.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) Changed();
}

void TZTDocument::Changed() {
    // No notification is sent while an update is open; EndUpdate sends it once the count returns
    // to zero.
    if (FUpdateCount == 0 && OnChange) OnChange(*this);
}
