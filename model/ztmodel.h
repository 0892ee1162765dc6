#pragma once
// The flat document model: a list of blocks, each holding its inline content as
// a list of runs. Lists are list-item blocks with a level, quotes are quote
// blocks chained by Joined, a table is one block holding rows of cells.
//
// Block kinds and the Markdown they stand for:
//   mbParagraph  text lines; an alignment attribute "{.center}" may end it
//   mbHeading    "# text" … "###### text" (Level 1–6)
//   mbQuote      "> text"; Joined continues the quote of the block before
//   mbCodeBlock  a ``` or ~~~ fence; Code holds the lines, Lang the info word
//   mbListItem   "- text" or "1. text"; Level is the nesting depth from 0
//   mbTable      pipe table; row 0 is the header row, Aligns one entry a column
//   mbRule       "---"
// Run kinds:
//   mrText   text; Styles and Url (a link) apply
//   mrImage  "![Text|WxH](Url)"; a picture that is a link, "[![Text](Url)](Value)",
//            keeps the link's address in Value
//   mrBreak  hard line break: two trailing spaces or a backslash before the line end
//   mrField  "{{name}}", Text is the name
//   mrGap    "{{?name*=value}}", a form gap: Text the name, Value, Required
// Inline styles: misBold "**", misItalic "*", misStrike "~~", misUnderline "++",
// misCode "`".
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztcellpool.h"
#include "model/ztgapvector.h"
#include "model/ztrunstring.h"
#include "model/ztset.h"

enum TZTInlineStyle : uint8_t { misBold, misItalic, misStrike, misUnderline, misCode };
using TZTInlineStyles = TZTSet<TZTInlineStyle>;

enum TZTRunKind : uint8_t { mrText, mrImage, mrBreak, mrField, mrGap };

enum TZTBlockKind : uint8_t {
    mbParagraph,
    mbHeading,
    mbQuote,
    mbCodeBlock,
    mbListItem,
    mbTable,
    mbRule
};

enum TZTAlign : uint8_t { maNone, maLeft, maCenter, maRight };
using TZTAlignArray = std::vector<TZTAlign>;

class TZTRun final {
public:
    TZTRun(TZTRunKind AKind, std::string_view AText = {}, TZTInlineStyles AStyles = {},
           std::string_view AUrl = {});
    std::unique_ptr<TZTRun> Clone() const;
    // Both are text runs with equal styles and link.
    bool SameFormat(const TZTRun& ARun) const;

    // Runs come from a pool of cells (model/ztcellpool.h).
    static void* operator new(size_t ASize);
    static void operator delete(void* ARun);

    // Declared largest first, so that the record packs into 48 bytes: most runs are
    // short text without a link (model/ztrunstring.h).
    TZTCompactString Text;
    TZTSparseString Url;
    TZTSparseString Value;
    int32_t Width = 0;
    int32_t Height = 0;
    TZTInlineStyles Styles;
    TZTRunKind Kind;
    bool Required = false;
};

// Inline positions: a text run counts its code points, every other run one.
int64_t ZTRunLength(const TZTRun& ARun);

// Walks owned runs as plain pointers: through a const list, const runs only.
template <typename TRun, typename TBase> class TZTRunIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TRun*;
    using difference_type = std::ptrdiff_t;
    using reference = TRun*;
    using pointer = void;

    TZTRunIterator() = default;
    explicit TZTRunIterator(TBase AIt) : FIt(AIt) {}
    TRun* operator*() const { return FIt->get(); }
    TRun* operator[](difference_type N) const { return FIt[N].get(); }
    TZTRunIterator& operator++() { return ++FIt, *this; }
    TZTRunIterator operator++(int) { return TZTRunIterator(FIt++); }
    TZTRunIterator& operator--() { return --FIt, *this; }
    TZTRunIterator operator--(int) { return TZTRunIterator(FIt--); }
    TZTRunIterator& operator+=(difference_type N) { return FIt += N, *this; }
    TZTRunIterator& operator-=(difference_type N) { return FIt -= N, *this; }
    friend TZTRunIterator operator+(TZTRunIterator A, difference_type N) { return A += N; }
    friend TZTRunIterator operator+(difference_type N, TZTRunIterator A) { return A += N; }
    friend TZTRunIterator operator-(TZTRunIterator A, difference_type N) { return A -= N; }
    friend difference_type operator-(const TZTRunIterator& A, const TZTRunIterator& B) {
        return A.FIt - B.FIt;
    }
    friend bool operator==(const TZTRunIterator& A, const TZTRunIterator& B) = default;
    friend auto operator<=>(const TZTRunIterator& A, const TZTRunIterator& B) = default;

private:
    TBase FIt{};
};

// An owning list of runs; offsets are inline positions, clamped to the list.
class TZTRunList {
public:
    // Most lists hold a few runs: their arrays come from pools too.
    using TItems =
        std::vector<std::unique_ptr<TZTRun>, TZTShortArrayAllocator<std::unique_ptr<TZTRun>>>;
    using iterator = TZTRunIterator<TZTRun, TItems::const_iterator>;
    using const_iterator = TZTRunIterator<const TZTRun, TItems::const_iterator>;

    TZTRunList() = default;
    TZTRunList(const TZTRunList&) = delete;
    TZTRunList& operator=(const TZTRunList&) = delete;

    int32_t Count() const { return int32_t(FItems.size()); }
    const TZTRun& operator[](int32_t AIndex) const { return *FItems[size_t(AIndex)]; }
    TZTRun& operator[](int32_t AIndex) { return *FItems[size_t(AIndex)]; }
    iterator begin() { return iterator(FItems.cbegin()); }
    iterator end() { return iterator(FItems.cend()); }
    const_iterator begin() const { return const_iterator(FItems.cbegin()); }
    const_iterator end() const { return const_iterator(FItems.cend()); }

    TZTRun& Add(std::unique_ptr<TZTRun> ARun);
    TZTRun& Insert(int32_t AIndex, std::unique_ptr<TZTRun> ARun);
    void Delete(int32_t AIndex);
    std::unique_ptr<TZTRun> Extract(int32_t AIndex);
    void Clear() { FItems.clear(); }
    // Room for ACount runs in all, so that a list built run by run grows only once.
    void Reserve(int32_t ACount) { FItems.reserve(size_t(std::max(ACount, 0))); }

    TZTRun& AddText(std::string_view AText, TZTInlineStyles AStyles, std::string_view AUrl);
    TZTRun& AddImage(std::string_view AAlt, std::string_view AUrl, int32_t AWidth, int32_t AHeight);
    TZTRun& AddBreak();

    // Drops empty text runs and merges neighbouring text runs of the same format.
    void Compact();
    // Compact, then no break at either end.
    void Normalize();
    // Emphasis never begins or ends with blanks: they move out of the style.
    void TrimStyleEdges();
    // TrimStyleEdges without the normalizing; false when the list is as it was.
    bool MoveBlanksOutOfStyles();
    void Assign(const TZTRunList& ASource);
    void Swap(TZTRunList& AOther) { FItems.swap(AOther.FItems); }
    void AppendRuns(const TZTRunList& ASource);

    std::string PlainText() const;
    int64_t CharCount() const;
    // The smaller of CharCount and ALimit (at least 0), counting no further than the limit.
    int64_t CharCountUpTo(int64_t ALimit) const;
    // Index of the first run starting at or after AOffset, splitting a straddling text run.
    int32_t SplitAt(int64_t AOffset);
    void InsertTextAt(int64_t AOffset, std::string_view AText, TZTInlineStyles AStyles,
                      std::string_view AUrl);
    void InsertBreakAt(int64_t AOffset);
    void DeleteRange(int64_t AFrom, int64_t ATo);
    void CopyRange(int64_t AFrom, int64_t ATo, TZTRunList& ADest) const;
    // The styles and link that text typed at AOffset takes.
    void InheritAt(int64_t AOffset, TZTInlineStyles& AStyles, std::string& AUrl) const;

private:
    TItems FItems;
};

// Cells and rows come from pools of cells, as runs do.
class TZTTableCell final {
public:
    static void* operator new(size_t ASize);
    static void operator delete(void* ACell);

    TZTRunList Runs;
};

class TZTTableRow final {
public:
    static void* operator new(size_t ASize);
    static void operator delete(void* ARow);

    std::vector<std::unique_ptr<TZTTableCell>> Cells;
};

class TZTBlock final {
public:
    explicit TZTBlock(TZTBlockKind AKind);
    TZTBlock(const TZTBlock&) = delete;
    TZTBlock& operator=(const TZTBlock&) = delete;

    // Blocks come from a pool of cells, as runs do.
    static void* operator new(size_t ASize);
    static void operator delete(void* ABlock);

    // Paragraphs, headings, quotes and list items hold runs.
    bool HasRuns() const;
    TZTTableRow& AddRow();
    void Assign(const TZTBlock& ASource);
    // Exchanges everything with AOther; both blocks stay where they are.
    void Swap(TZTBlock& AOther);
    std::unique_ptr<TZTBlock> Clone() const;

    // Declared largest first, so that the record packs into 104 bytes; code and
    // its info word are sparse strings, as few blocks are code blocks.
    TZTRunList Runs;
    std::vector<std::unique_ptr<TZTTableRow>> Rows;
    TZTAlignArray Aligns;
    TZTSparseString Code;
    TZTSparseString Lang;
    int32_t Level = 0;
    int32_t Number = 0;
    TZTBlockKind Kind;
    bool Ordered = false;
    bool Joined = false;
    TZTAlign Align = maNone;
};

// The larger of the alignment count and the widest row.
int32_t ZTTableColCount(const TZTBlock& ABlock);

// List numbers are kept within what the reader can read back (nine digits).
constexpr int32_t ZT_MAX_LIST_NUMBER = 999999999;

class TZTDocument {
public:
    TZTDocument() = default;
    TZTDocument(const TZTDocument&) = delete;
    TZTDocument& operator=(const TZTDocument&) = delete;

    int32_t Count() const { return int32_t(FBlocks.size()); }
    // Raises std::out_of_range for a bad index; callers keep indices in range.
    const TZTBlock& Blocks(int32_t AIndex) const { return *FBlocks.at(size_t(AIndex)); }
    TZTBlock& Blocks(int32_t AIndex) { return *FBlocks.at(size_t(AIndex)); }

    void Clear();
    TZTBlock& AddBlock(TZTBlockKind AKind);
    TZTBlock& InsertBlock(int32_t AIndex, TZTBlockKind AKind);
    void DeleteBlock(int32_t AIndex);
    TZTBlock& InsertBlockObject(int32_t AIndex, std::unique_ptr<TZTBlock> ABlock);
    // Takes a block out of the document and hands it to the caller; null for a bad index.
    std::unique_ptr<TZTBlock> ExtractBlock(int32_t AIndex);
    void RenumberLists(int32_t AFrom, int32_t ATo);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Changed();
    int32_t UpdateCount() const { return FUpdateCount; }

    std::function<void(TZTDocument& ASender)> OnChange;

private:
    TZTGapVector<std::unique_ptr<TZTBlock>> FBlocks;
    int32_t FUpdateCount = 0;
};
