// Markdown read and written settles after one round: reading the written text
// gives a document that reads back the same, and writing it again the same text.
// (The first round may drop what Markdown cannot hold, such as blanks at line
// edges that entities produced.)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/ztparser.h"
#include "model/ztwriter.h"

namespace {

// Compares every run field, so a change in styles, address, size or a gap's value counts as a
// difference.
bool SameRun(const TZTRun& A, const TZTRun& B) {
    return A.Kind == B.Kind && A.Text == B.Text && A.Styles == B.Styles && A.Url == B.Url &&
           A.Width == B.Width && A.Height == B.Height && A.Value == B.Value &&
           A.Required == B.Required;
}

bool SameRuns(const TZTRunList& A, const TZTRunList& B) {
    if (A.Count() != B.Count()) return false;
    for (int32_t i = 0; i < A.Count(); ++i) {
        if (!SameRun(A[i], B[i])) return false;
    }
    return true;
}

// Cells are compared only by their runs.
bool SameRows(const TZTBlock& A, const TZTBlock& B) {
    if (A.Rows.size() != B.Rows.size()) return false;
    for (size_t r = 0; r < A.Rows.size(); ++r) {
        const auto& ca = A.Rows[r]->Cells;
        const auto& cb = B.Rows[r]->Cells;
        if (ca.size() != cb.size()) return false;
        for (size_t c = 0; c < ca.size(); ++c) {
            if (!SameRuns(ca[c]->Runs, cb[c]->Runs)) return false;
        }
    }
    return true;
}

// Compares everything a Markdown round could change, table alignments and cell contents included.
bool SameBlock(const TZTBlock& A, const TZTBlock& B) {
    return A.Kind == B.Kind && A.Level == B.Level && A.Ordered == B.Ordered &&
           A.Number == B.Number && A.Joined == B.Joined && A.Code == B.Code && A.Lang == B.Lang &&
           A.Align == B.Align && A.Aligns == B.Aligns && SameRuns(A.Runs, B.Runs) && SameRows(A, B);
}

// Index of the first block that differs, or -1.
int32_t FirstDifference(const TZTDocument& A, const TZTDocument& B) {
    // Compares the shared prefix. With A of 3 blocks and B of the same first 2, the loop finds
    // nothing and the result is 2.
    const int32_t n = std::min(A.Count(), B.Count());
    for (int32_t i = 0; i < n; ++i) {
        if (!SameBlock(A.Blocks(i), B.Blocks(i))) return i;
    }
    return A.Count() == B.Count() ? -1 : n;
}

[[noreturn]] void Fail(const char* AWhat, std::string_view AInput, const std::string& AFirst,
                       const std::string& ASecond) {
    // %.*s takes the input's length because the fuzz bytes carry no terminating NUL.
    std::fprintf(stderr, "%s\n--- input:\n%.*s\n--- first write:\n%s\n--- second write:\n%s\n",
                 AWhat, int(AInput.size()), AInput.data(), AFirst.c_str(), ASecond.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view input(reinterpret_cast<const char*>(AData), ASize);
    TZTDocument read, first, second;
    ZTParseMarkdown(input, read, true);
    // Comparison starts with this second read, not with read, because the first round may drop
    // what Markdown cannot hold.
    ZTParseMarkdown(ZTWriteMarkdown(read), first, true);
    const std::string written = ZTWriteMarkdown(first);
    ZTParseMarkdown(written, second, true);
    const std::string again = ZTWriteMarkdown(second);
    // The document must be stable: first and second must match block for block.
    if (const int32_t block = FirstDifference(first, second); block >= 0) {
        std::fprintf(stderr, "block %d reads back differently\n", block);
        Fail("document changed", input, written, again);
    }
    // The text must be stable as well: writing second again must give the same bytes as writing
    // first.
    if (again != written) Fail("writing again changed the text", input, written, again);
    return 0;
}
