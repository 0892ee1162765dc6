// Typing shortcuts that make objects or change the block: a field or gap typed
// in double braces, a label with a colon and underscores as a form gap, a
// trailing alignment attribute, emoticons and short codes, and a typed table
// header row on Enter.
#include <algorithm>

#include "editing/ztedcore.h"
#include "editing/zttypscan.h"
#include "model/ztinline.h"
#include "model/ztparser.h"
#include "render/ztemoji.h"

namespace {

bool IsBlankByte(char C) {
    return C == ' ' || C == '\t';
}

// Inline offsets of the pipes in the text runs; empty as soon as there are more than
// AMax.
std::vector<int64_t> PipeOffsets(const TZTRunList& ARuns, size_t AMax) {
    std::vector<int64_t> pipes;
    int64_t at = 0;
    for (const auto& run : ARuns) {
        if (run->Kind != mrText) {
            ++at;
            continue;
        }
        for (const char c : run->Text) {
            if ((uint8_t(c) & 0xC0) == 0x80) continue; // inside a code point
            if (c == '|' && pipes.size() == AMax) return {};
            if (c == '|') pipes.push_back(at);
            ++at;
        }
    }
    return pipes;
}

// The blanks at the start (AFromEnd: at the end) of the runs, counted as characters.
int64_t BlankCount(const TZTRunList& ARuns, bool AFromEnd) {
    int64_t count = 0;
    for (int32_t k = 0; k < ARuns.Count(); ++k) {
        const TZTRun& run = ARuns[AFromEnd ? ARuns.Count() - 1 - k : k];
        if (run.Kind != mrText) break;
        const std::string_view t = run.Text;
        size_t n = 0;
        while (n < t.size() && IsBlankByte(AFromEnd ? t[t.size() - 1 - n] : t[n])) ++n;
        count += int64_t(n);
        if (n < t.size()) break;
    }
    return count;
}

void TrimBlanks(TZTRunList& ARuns) {
    ARuns.DeleteRange(ARuns.CharCount() - BlankCount(ARuns, true), ARuns.CharCount());
    ARuns.DeleteRange(0, BlankCount(ARuns, false));
}

bool ColonAt(const TZTRunList& ARuns, bool AEnd) {
    if (ARuns.Count() == 0) return false;
    const TZTRun& run = ARuns[AEnd ? ARuns.Count() - 1 : 0];
    return run.Kind == mrText && !run.Text.empty() &&
           (AEnd ? run.Text.back() : run.Text.front()) == ':';
}

// A header cell's runs without the blanks around them; a colon at either end sets the
// column's alignment, as in a delimiter row ("::" centres, ":" alone aligns left).
TZTAlign TakeCellAlignment(TZTRunList& ARuns) {
    TrimBlanks(ARuns);
    const bool lead = ColonAt(ARuns, false);
    const bool trail = ARuns.CharCount() >= 2 && ColonAt(ARuns, true);
    if (trail) ARuns.DeleteRange(ARuns.CharCount() - 1, ARuns.CharCount());
    if (lead) ARuns.DeleteRange(0, 1);
    TrimBlanks(ARuns);
    return lead && trail ? maCenter : lead ? maLeft : trail ? maRight : maNone;
}

// The table a typed header row "| a | :b: |" stands for, or null: the paragraph's runs
// split at every pipe, the pipes at both ends dropped; 2 to 20 cells, one not empty.
std::unique_ptr<TZTBlock> TableFromHead(const TZTRunList& ARuns) {
    constexpr size_t MaxCells = 20;
    const std::vector<int64_t> pipes = PipeOffsets(ARuns, MaxCells + 1);
    const int64_t length = ARuns.CharCount();
    if (pipes.empty() || pipes.front() != BlankCount(ARuns, false)) return nullptr;
    // Each cell ends at the next pipe; the last one at the row's closing pipe, if any.
    std::vector<int64_t> bounds = pipes;
    if (bounds.size() == 1 || bounds.back() + 1 + BlankCount(ARuns, true) != length)
        bounds.push_back(length);
    const size_t cells = bounds.size() - 1;
    if (cells < 2 || cells > MaxCells) return nullptr;
    auto table = std::make_unique<TZTBlock>(mbTable);
    TZTTableRow& head = table->AddRow();
    TZTTableRow& body = table->AddRow();
    bool anyText = false;
    for (size_t c = 0; c < cells; ++c) {
        auto& cell = *head.Cells.emplace_back(std::make_unique<TZTTableCell>());
        ARuns.CopyRange(bounds[c] + 1, bounds[c + 1], cell.Runs);
        cell.Runs.Compact();
        table->Aligns.push_back(TakeCellAlignment(cell.Runs));
        anyText = anyText || cell.Runs.Count() > 0;
        body.Cells.push_back(std::make_unique<TZTTableCell>());
    }
    return anyText ? std::move(table) : nullptr;
}

} // namespace

bool TZTEditCore::TryBraceField(const TZTPos& P, const TZTTypText& AText) {
    const int32_t c = P.Offset;
    const TZTTypText& at = AText;
    if (c < 5 || at[c - 2] != '}') return false;
    int32_t t = -1;
    for (int32_t j = c - 3; at.InLine(j - 1) && c - 3 - j < 600; --j) {
        if (at[j] == ZT_OBJECT_CP) return false;
        if (at[j] == '{' && at[j - 1] == '{') {
            t = j - 1;
            break;
        }
    }
    if (t < 0 || (at.InLine(t - 1) && at[t - 1] == '\\')) return false;
    TZTRunList parsed;
    ZTParseInline(at.Text(t, c), parsed);
    if (parsed.Count() != 1 || (parsed[0].Kind != mrField && parsed[0].Kind != mrGap)) return false;
    return ReplaceByMarkdown(P, t, c, parsed, {});
}

bool TZTEditCore::TryUnderscoreGap(const TZTPos& P, const TZTTypText& AText, bool ATriggerInText) {
    const int32_t e = P.Offset - (ATriggerInText ? 1 : 0);
    if (e < 4) return false;
    const TZTTypText& at = AText;
    int32_t k = e;
    while (at.InLine(k - 1) && at[k - 1] == '_') --k;
    if (e - k < 3) return false;
    int32_t colon = k;
    while (at.InLine(colon - 1) && at[colon - 1] == ' ') --colon;
    if (!at.InLine(--colon) || at[colon] != ':') return false;
    int32_t from = colon;
    while (at.InLine(from - 1) && at[from - 1] != ZT_OBJECT_CP &&
           !(at[from - 1] == ' ' && at.InLine(from - 2) && TypIsOneOf(at[from - 2], ".!?;")))
        --from;
    int32_t to = colon;
    while (from < to && TypIsSpace(at[from])) ++from;
    while (to > from && TypIsSpace(at[to - 1])) --to;
    const bool required = to > from && at[to - 1] == '*';
    if (required) {
        --to;
        while (to > from && TypIsSpace(at[to - 1])) --to;
    }
    if (to - from < 1 || to - from > 40) return false;
    bool word = false;
    for (int32_t i = from; i < to && !word; ++i) word = TypIsWord(at[i]);
    if (!word) return false;
    const std::string base = ZTCleanGapName(at.Text(from, to));
    if (base.empty()) return false;
    std::vector<std::string> names;
    GapNames(names);
    std::string name = base;
    for (int32_t n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n)
        name = base + " " + std::to_string(n);
    BeginTx(ukOther, 0);
    DeleteInContainer(P.Block, P.Cell, k, e);
    TZTRunList* runs = EnsureCellRuns(P.Block, P.Cell);
    auto gap = std::make_unique<TZTRun>(mrGap, name);
    gap->Required = required;
    runs->Insert(runs->SplitAt(k), std::move(gap));
    const TZTPos after = ZTPos(P.Block, P.Cell, P.Offset - (e - k) + 1);
    SetSel(after, after);
    FinishInPlaceConvert();
    return true;
}

bool TZTEditCore::TryGapBeforeEnter() {
    if (!FAutoFields || FStandardOnly || FDoc.Count() == 0 || HasSelection()) return false;
    const TZTPos p = FCaret;
    // A gap line ends in three underscores; most lines are told apart by those alone.
    if (p.Block < 0 || p.Block >= FDoc.Count() || FDoc.Blocks(p.Block).Kind == mbCodeBlock ||
        p.Offset <= 3 || ContainerSlice(p, p.Offset - 3, p.Offset) != "___" || HasStyle(misCode))
        return false;
    return TryUnderscoreGap(p, TZTTypText(*this, p), false);
}

bool TZTEditCore::TryAlignTyped(const TZTPos& P, const TZTTypText& AText) {
    const TZTBlockKind kind = FDoc.Blocks(P.Block).Kind;
    if ((kind != mbParagraph && kind != mbHeading && kind != mbQuote) || P.Cell != 0 ||
        P.Offset != AText.End())
        return false;
    std::string text = ContainerText(P);
    TZTAlign align = maNone;
    if (!ZTSplitAlignAttr(text, align)) return false;
    const auto keep = int32_t(ZTUTF8Length(text));
    BeginTx(ukOther, 0);
    DeleteInContainer(P.Block, 0, keep, P.Offset);
    FDoc.Blocks(P.Block).Align = align == maLeft ? maNone : align;
    FinishTypedConvert(ZTPos(P.Block, 0, keep), {});
    return true;
}

bool TZTEditCore::TryEmoticon(uint32_t ATyped) {
    if (!FAutoEmoticons || HasSelection()) return false;
    const TZTPos p = FCaret;
    if (p.Block < 0 || p.Block >= FDoc.Count() || FDoc.Blocks(p.Block).Kind == mbCodeBlock ||
        HasStyle(misCode) || p.Offset < 1)
        return false;
    // Short codes have at most 40 characters and emoticons three, so the text before
    // the caret holds any of them with the character that must precede it.
    constexpr int32_t Reach = 64;
    const int32_t from = std::max(p.Offset - Reach, 0);
    std::string before = ContainerSlice(p, from, p.Offset);
    const bool terminator = TypIsOneOf(ATyped, " .,!?");
    int32_t len = 0;
    std::string emoji;
    int32_t end = p.Offset;
    if (terminator) {
        before.resize(size_t(ZTUTF8Offset(before, p.Offset - 1 - from)));
        --end;
        if (!ZTMatchEmoticon(before, false, len, emoji)) return false;
    } else if (!(ATyped == ':' && ZTMatchShortcode(before, len, emoji)) &&
               !ZTMatchEmoticon(before, true, len, emoji)) {
        return false;
    }
    if (len < 1 || len > end) return false;
    if (FAutoFormat && len == 2 && FDoc.Blocks(p.Block).Kind == mbParagraph &&
        ContainerSlice(p, end - 2, end) == ":|") {
        const std::string line = ZTTrimSpaces(ContainerText(p));
        if (!line.empty() && line[0] == '|') return false;
    }
    BeginTx(ukOther, 0);
    DeleteInContainer(p.Block, p.Cell, end - len, end);
    SetSel(ZTPos(p.Block, p.Cell, end - len), ZTPos(p.Block, p.Cell, end - len));
    InsertAtCaret(emoji);
    if (terminator) SetSel(StepChar(FCaret, 1), StepChar(FCaret, 1));
    FinishInPlaceConvert();
    return true;
}

bool TZTEditCore::TryTableBeforeEnter() {
    if (!FAutoFormat || FDoc.Count() == 0 || HasSelection()) return false;
    const TZTPos p = SnapPos(FCaret);
    const TZTBlock& blk = FDoc.Blocks(p.Block);
    if (blk.Kind != mbParagraph || p.Offset < 3 || blk.Runs.CharCountUpTo(p.Offset + 1) != p.Offset)
        return false;
    for (const auto& r : blk.Runs)
        if (r->Kind == mrBreak) return false;
    const std::unique_ptr<TZTBlock> table = TableFromHead(blk.Runs);
    if (!table) return false;
    const auto cells = int32_t(table->Aligns.size());
    BeginTx(ukOther, 1);
    FDoc.Blocks(p.Block).Assign(*table);
    if (p.Block + 1 >= FDoc.Count() || FDoc.Blocks(p.Block + 1).Kind == mbTable)
        FDoc.InsertBlock(p.Block + 1, mbParagraph);
    RenumberTx();
    FinishTypedConvert(ZTPos(p.Block, cells, 0), {});
    FPendOn = false;
    return true;
}
