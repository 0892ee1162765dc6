// Reads arbitrary bytes as Markdown, with and without alignment attributes, and
// checks what every reader result must satisfy.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/ztinline.h"
#include "model/ztparser.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

// Compact, no break at either end, nothing a run kind does not use, no NUL.
void CheckRuns(const TZTRunList& ARuns, bool AFromDocument) {
    // A run list may not begin or end with a break.
    const int32_t n = ARuns.Count();
    if (n > 0) {
        Check(ARuns[0].Kind != mrBreak);
        Check(ARuns[n - 1].Kind != mrBreak);
    }
    for (int32_t i = 0; i < n; ++i) {
        const TZTRun& run = ARuns[i];
        Check(!(run.Kind == mrText && run.Text.empty()));
        // Two neighbours with the same format should have been merged into one run.
        if (i > 0) Check(!ARuns[i - 1].SameFormat(run));
        // The NUL rule applies only to runs from a whole document; the ZTParseInline result at the
        // end is checked with false.
        if (AFromDocument) Check(run.Text.find('\0') == std::string::npos);
        switch (run.Kind) {
        case mrText:
            break;
        case mrImage:
            Check(run.Width >= 0 && run.Width <= 10000 && run.Height >= 0 && run.Height <= 10000);
            break;
        case mrBreak:
            Check(run.Text.empty() && run.Url.empty());
            break;
        case mrField:
            // A field's text holds 1 to 40 bytes.
            Check(!run.Text.empty() && run.Text.size() <= 40);
            break;
        case mrGap:
            Check(!run.Text.empty());
            break;
        }
        // A gap's value, or the address a linked picture leads to.
        if (run.Kind != mrGap) Check((run.Kind == mrImage || run.Value.empty()) && !run.Required);
    }
}

void CheckBlock(const TZTBlock& ABlock) {
    CheckRuns(ABlock.Runs, true);
    // A block kind without runs must still leave its run list empty.
    if (!ABlock.HasRuns()) Check(ABlock.Runs.Count() == 0);
    if (ABlock.Kind == mbHeading) Check(ABlock.Level >= 1 && ABlock.Level <= 6);
    if (ABlock.Kind == mbListItem) {
        Check(ABlock.Level >= 0);
        Check(ABlock.Number >= 0 && ABlock.Number <= ZT_MAX_LIST_NUMBER);
        // Unordered items keep Number at 0, and ordered numbers stay within 0 ..
        // ZT_MAX_LIST_NUMBER.
        if (!ABlock.Ordered) Check(ABlock.Number == 0);
    } else {
        // Only headings and list items may have a nonzero Level, and only list items are ordered
        // or numbered.
        Check(ABlock.Kind == mbHeading || ABlock.Level == 0);
        Check(!ABlock.Ordered && ABlock.Number == 0);
    }
    if (ABlock.Kind != mbQuote) Check(!ABlock.Joined);
    // Code text and a language belong to code blocks alone.
    if (ABlock.Kind != mbCodeBlock) Check(ABlock.Code.empty() && ABlock.Lang.empty());
    if (ABlock.Kind == mbTable) {
        Check(!ABlock.Aligns.empty() && !ABlock.Rows.empty());
        for (const auto& row : ABlock.Rows) {
            Check(row->Cells.size() == ABlock.Aligns.size());
            for (const auto& cell : row->Cells) CheckRuns(cell->Runs, true);
        }
    } else {
        Check(ABlock.Rows.empty() && ABlock.Aligns.empty());
    }
    // A paragraph without any run is not allowed; it would have to be left out.
    if (ABlock.Kind == mbParagraph) Check(ABlock.Runs.Count() > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view text(reinterpret_cast<const char*>(AData), ASize);
    // Each text is read three ways: with alignment attributes, without them, and with alignment
    // plus Foreign.
    for (const TZTReadOptions options :
         {TZTReadOptions{.Align = true}, TZTReadOptions{.Align = false},
          TZTReadOptions{.Align = true, .Foreign = true}}) {
        TZTDocument doc;
        int notified = 0;
        doc.OnChange = [&](TZTDocument&) { ++notified; };
        ZTParseMarkdown(text, doc, options);
        // One read must fire OnChange exactly once and leave UpdateCount back at 0, so every
        // update it opens is closed again.
        Check(notified == 1 && doc.UpdateCount() == 0);
        for (int32_t i = 0; i < doc.Count(); ++i) CheckBlock(doc.Blocks(i));
    }
    TZTRunList runs;
    ZTParseInline(text, runs);
    CheckRuns(runs, false);
    return 0;
}
