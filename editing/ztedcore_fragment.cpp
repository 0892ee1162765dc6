// Inserting fragments and pasted text: the target decides the shape, code takes
// text, a table cell takes one line of runs, everything else takes blocks.
#include <algorithm>

#include "editing/ztedcore.h"
#include "model/ztfields.h"
#include "model/ztfragment.h"
#include "model/ztparser.h"

namespace {

// Rows are joined by newlines and cells by single spaces, each cell flattened by RunsToLines: a
// 2x2 table a, b / c, d gives "a b" and "c d" on two lines. Comparing addresses with front() skips
// the separator before the first row and cell.
std::string TableToText(const TZTBlock& ATable) {
    std::string s;
    for (const auto& row : ATable.Rows) {
        if (&row != &ATable.Rows.front()) s += '\n';
        for (const auto& cell : row->Cells) {
            if (&cell != &row->Cells.front()) s += ' ';
            s += TZTEditCore::RunsToLines(cell->Runs);
        }
    }
    return s;
}

// The fragment as lines of text, for a code block.
std::string FragmentToText(const TZTDocument& AFrag) {
    std::string s;
    for (int32_t i = 0; i < AFrag.Count(); ++i) {
        const TZTBlock& b = AFrag.Blocks(i);
        // Blocks with runs give their lines, code blocks their code and tables their text; any
        // other block, and any block whose text is empty, adds nothing, not even a blank line.
        const std::string t = b.HasRuns()             ? TZTEditCore::RunsToLines(b.Runs)
                              : b.Kind == mbCodeBlock ? std::string(b.Code)
                              : b.Kind == mbTable     ? TableToText(b)
                                                      : std::string();
        if (t.empty()) continue;
        if (!s.empty()) s += '\n';
        s += t;
    }
    return s;
}

// Appends a run list to a single line: a non-empty source is kept apart from earlier content by
// one space, its line breaks become spaces and its other runs are cloned.
void AppendFlatRuns(const TZTRunList& ASource, TZTRunList& ARuns) {
    if (ASource.CharCount() == 0) return;
    if (ARuns.Count() > 0) ARuns.AddText(" ", {}, "");
    for (const auto& r : ASource)
        if (r->Kind == mrBreak)
            ARuns.AddText(" ", {}, "");
        else
            ARuns.Add(r->Clone());
}

// The fragment as one line of runs, for a table cell.
void FragmentToRuns(const TZTDocument& AFrag, TZTRunList& ARuns) {
    // ARuns is cleared first, so it ends up holding only this fragment: block runs, then every
    // table cell in row order, then any code as one code-styled run.
    ARuns.Clear();
    for (int32_t i = 0; i < AFrag.Count(); ++i) {
        const TZTBlock& b = AFrag.Blocks(i);
        if (b.HasRuns()) AppendFlatRuns(b.Runs, ARuns);
        for (const auto& row : b.Rows)
            for (const auto& cell : row->Cells) AppendFlatRuns(cell->Runs, ARuns);
        if (b.Kind == mbCodeBlock && !b.Code.empty()) {
            if (ARuns.Count() > 0) ARuns.AddText(" ", {}, "");
            ARuns.AddText(b.Code, TZTInlineStyles{misCode}, "");
        }
    }
    // Tabs and newlines left inside text runs, such as those from code, become spaces so the cell
    // keeps a single line.
    for (const auto& r : ARuns)
        if (r->Kind == mrText)
            std::replace_if(
                r->Text.begin(), r->Text.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    ARuns.Compact();
}

} // namespace

// Splits at AAt, inserts clones of the source runs in order from that index and returns the
// source's character count, which callers add to the caret offset.
int64_t TZTEditCore::InsertRunsInto(TZTRunList& ARuns, int64_t AAt, const TZTRunList& ASource) {
    int32_t idx = ARuns.SplitAt(AAt);
    for (const auto& r : ASource) ARuns.Insert(idx++, r->Clone());
    ARuns.Compact();
    return ASource.CharCount();
}

bool TZTEditCore::InsertFragment(const TZTDocument* AFrag) {
    if (!AFrag || AFrag->Count() == 0) return false;
    // Under StandardOnly a stripped clone of the fragment is inserted by a recursive call made
    // with the flag off, so that call does not strip again; the flag is set back afterwards.
    if (FStandardOnly) {
        TZTDocument plain;
        for (int32_t i = 0; i < AFrag->Count(); ++i)
            plain.InsertBlockObject(i, AFrag->Blocks(i).Clone());
        ZTStripExtensions(plain);
        FStandardOnly = false;
        const bool done = InsertFragment(&plain);
        FStandardOnly = true;
        return done;
    }
    const int32_t countBefore = FDoc.Count();
    BeginTx(ukOther, 2);
    bool changed = DeleteSelectionInternal();
    PrepareTarget();
    const TZTPos p = FCaret;
    TZTBlock& target = FDoc.Blocks(p.Block);
    // The target block decides the shape: a code block takes the fragment as text; a table cell,
    // or any block when the fragment is a single block with runs, takes one line of runs;
    // everything else gets whole blocks through PasteBlocks.
    if (target.Kind == mbCodeBlock) {
        const std::string text = MovedText(FragmentToText(*AFrag));
        if (!text.empty()) InsertAtCaret(text);
        changed |= !text.empty();
    } else if (target.Kind == mbTable || (AFrag->Count() == 1 && AFrag->Blocks(0).HasRuns())) {
        TZTRunList flat;
        if (target.Kind == mbTable) FragmentToRuns(*AFrag, flat);
        const TZTRunList& source = target.Kind == mbTable ? flat : AFrag->Blocks(0).Runs;
        // Cell runs are only created when there is text to insert; with none, nothing is inserted
        // and the caret stays put.
        TZTRunList* runs = source.CharCount() > 0 ? EnsureCellRuns(p.Block, p.Cell) : nullptr;
        if (runs) {
            const int64_t len = InsertRunsInto(*runs, p.Offset, source);
            FCaret = ZTPos(p.Block, p.Cell, p.Offset + int32_t(len));
            changed = true;
        }
    } else {
        PasteBlocks(*AFrag);
        changed = true;
    }
    FAnchor = FCaret;
    // A block added by PrepareTarget, whose result is not kept here, shows up as a change in block
    // count.
    changed |= FDoc.Count() != countBefore;
    if (changed) RenumberTx();
    EndTx(changed);
    return changed;
}

bool TZTEditCore::PastePlainText(std::string_view AText, bool AAsMarkdown) {
    // Code blocks and tables take the raw text wherever the selection starts.
    if (FDoc.Count() > 0) {
        TZTPos s, e;
        GetSelection(s, e);
        const TZTBlockKind kind = FDoc.Blocks(SnapPos(s).Block).Kind;
        if (kind == mbCodeBlock || kind == mbTable) return InsertText(AText);
    }
    const std::string text = CleanText(AText, false);
    // Empty text and plain text without a newline are typed as they are; only multi-line or
    // Markdown text becomes a fragment, and an empty parse falls back to typing as well.
    if (text.empty() || (!AAsMarkdown && text.find('\n') == std::string::npos))
        return InsertText(AText);
    TZTDocument frag;
    if (AAsMarkdown)
        ZTParseMarkdown(text, frag, ReadOptions());
    else
        ZTPlainTextToDocument(text, frag);
    return frag.Count() == 0 ? InsertText(AText) : InsertFragment(&frag);
}

bool TZTEditCore::InsertMarkdown(std::string_view AMarkdown) {
    FNoCoalesce = true;
    // Markdown takes the same paste path, so a code block or table at the selection still receives
    // it as raw text.
    const bool done = PastePlainText(AMarkdown, true);
    FNoCoalesce = true;
    return done;
}
