/*
 * Builds seeded random documents, run lists and Markdown-like text for property tests.
 * ZTRandomDocument draws block kinds, FillBlock fills each block with runs, code or table cells,
 * and ZTRandomRuns draws runs through AddRandomRun. With ReaderNormal on, ReaderNormalize then
 * reshapes the runs into what the reader could give; otherwise the list is only compacted. All
 * randomness comes from the caller's TZTRandom, so on one build a seed always repeats the same
 * document. ZTRandomMarkdown joins line starts, text pieces and line ends into raw input, and
 * ZTTestSeeds supplies the seeds.
 */
#include "support/ztrandomdoc.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Draws 0..99 and compares, so 0 is never true, 100 is always true, and 30 is true for 30 of the
// 100 values.
bool Chance(TZTRandom& R, int32_t APercent) {
    return ZTUniform(R, 0, 99) < APercent;
}

// Pieces of text chosen to meet every rule of the reader and writer: Markdown
// specials, entities, address-like text, braces, umlauts, emoji, wide characters.
const std::string_view TextPieces[] = {"a",
                                       "Wort",
                                       "text",
                                       "Hallo",
                                       "x",
                                       "1",
                                       "42",
                                       " ",
                                       " ",
                                       " ",
                                       "  ",
                                       "\t",
                                       "*",
                                       "**",
                                       "_",
                                       "__",
                                       "~",
                                       "~~",
                                       "+",
                                       "++",
                                       "`",
                                       "``",
                                       "[",
                                       "]",
                                       "(",
                                       ")",
                                       "<",
                                       ">",
                                       "!",
                                       "#",
                                       "# ",
                                       "-",
                                       "- ",
                                       "1.",
                                       "2) ",
                                       "|",
                                       "\\",
                                       "&",
                                       "&amp;",
                                       "&copy;",
                                       "&#65;",
                                       "{",
                                       "{{",
                                       "}",
                                       "}}",
                                       "{{datum}}",
                                       "{{?x}}",
                                       ":",
                                       "http://",
                                       "https://a.b",
                                       "mailto:",
                                       "@",
                                       "=",
                                       ".",
                                       ",",
                                       "'",
                                       "\"",
                                       "{.center}",
                                       " {.right}",
                                       "\xC3\xA4",
                                       "\xC3\x9F",
                                       "\xE2\x82\xAC",
                                       "\xF0\x9F\x98\x80",
                                       "\xE2\x9D\xA4\xEF\xB8\x8F",
                                       "\xE4\xB8\xAD",
                                       "\xC2\xA0",
                                       "snake_case",
                                       "a*b",
                                       "C#",
                                       "5."};

// These pieces break the reader's rules: line feed, carriage return, control bytes, a UTF-8 lead
// byte without its continuation, a lone continuation byte and 0xFF, which never occurs in UTF-8.
const std::string_view RawPieces[] = {"\n", "\r", "\x01", "\x7F", "\xC3", "\xA4", "\xFF"};

// Besides plain addresses there are ones holding a blank, parentheses, angle brackets or a
// backslash, so the writer is fed destinations that are not plain text.
const std::string_view Urls[] = {
    "http://x", "https://a.b/c", "https://a.b/c_(d)", "mailto:a@b.c", "a b", "p(1).png",
    "<x>",      "a\\b",          "rel/path.md",       "#anchor",      "x)y", "https://a.b"};

// The literal is split in two because otherwise the hex escape would also take the following 'e'
// as a hex digit.
const std::string_view FieldNames[] = {"datum",
                                       "uhrzeit",
                                       "benutzer",
                                       "kunde.name",
                                       "a-b_c",
                                       "Stra\xC3\x9F"
                                       "e"};
// The same split keeps the hex escape short; "a b" adds a name with a blank.
const std::string_view GapNames[] = {"Name",
                                     "Ort",
                                     "Vorname",
                                     "PLZ",
                                     "Stra\xC3\x9F"
                                     "e",
                                     "a b"};
// The empty value is listed twice, so it is drawn 2 times in 12; the others hold braces,
// backslashes, pipes and Markdown that would otherwise read as syntax.
const std::string_view GapValues[] = {"",   "",   "Berlin", "a}b\\c", "x|y", "}}",
                                      "{{", "  ", "A B",    "\\",     "*x*", "[a](b)"};

// Joins 1 to 6 pieces; only when AReaderNormal is off can each piece, with an 8% chance, be a raw
// piece instead.
std::string RandomText(TZTRandom& R, bool AReaderNormal) {
    std::string s;
    const int32_t pieces = ZTUniform(R, 1, 6);
    for (int32_t i = 0; i < pieces; ++i) {
        if (!AReaderNormal && Chance(R, 8))
            s += ZTPick(R, RawPieces);
        else
            s += ZTPick(R, TextPieces);
    }
    return s;
}

// 60% of draws give no styles at all; otherwise bold, italic, strike and underline each come with
// 30% and code with 15%, so a styled draw can still end up empty.
TZTInlineStyles RandomStyles(TZTRandom& R) {
    TZTInlineStyles st;
    if (Chance(R, 60)) return st;
    for (TZTInlineStyle s : {misBold, misItalic, misStrike, misUnderline, misCode})
        if (Chance(R, s == misCode ? 15 : 30)) st.Include(s);
    return st;
}

// A single draw k in 0..99 picks the kind: 0-61 text (62%), 62-71 image, 72-79 break, 80-87 field,
// 88-99 gap. A break draw where breaks are not allowed adds nothing, and a text run carries a link
// in 20% of draws.
void AddRandomRun(TZTRandom& R, TZTRunList& ARuns, bool AAllowBreaks, bool AReaderNormal) {
    const int32_t k = ZTUniform(R, 0, 99);
    if (k < 62) {
        ARuns.AddText(RandomText(R, AReaderNormal), RandomStyles(R),
                      Chance(R, 20) ? ZTPick(R, Urls) : std::string_view());
    } else if (k < 72) {
        // The image starts at zero width and height; width (50%) and height (30%) are drawn
        // independently, so either can be set without the other.
        TZTRun& img = ARuns.AddImage(RandomText(R, AReaderNormal), ZTPick(R, Urls), 0, 0);
        if (Chance(R, 50)) img.Width = ZTUniform(R, 1, 10000);
        if (Chance(R, 30)) img.Height = ZTUniform(R, 1, 10000);
        if (Chance(R, 25)) img.Value = ZTPick(R, Urls);
    } else if (k < 80) {
        if (AAllowBreaks) ARuns.AddBreak();
    } else if (k < 88) {
        ARuns.Add(std::make_unique<TZTRun>(mrField, std::string(ZTPick(R, FieldNames))));
    } else {
        TZTRun& gap = ARuns.Add(std::make_unique<TZTRun>(mrGap, std::string(ZTPick(R, GapNames))));
        gap.Value = ZTPick(R, GapValues);
        gap.Required = Chance(R, 40);
    }
}

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// Only text that is neither code nor linked loses blanks at the start and end of a line.
bool IsPlainEdgeText(const TZTRun& ARun) {
    return ARun.Kind == mrText && !ARun.Styles.Has(misCode) && ARun.Url.empty();
}

// A run opens a line when it is first or follows a break, and ends one when it is last or precedes
// a break. Only the single run at each edge is trimmed, so a run emptied here does not expose its
// neighbour within this pass.
void TrimLineEdges(TZTRunList& ARuns) {
    bool lineStart = true;
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        TZTRun& r = ARuns[i];
        if (r.Kind == mrBreak) {
            lineStart = true;
            continue;
        }
        // Before a break, trailing blanks go from any text that is not code, links included; at
        // the end of the text only plain text is trimmed.
        const bool beforeBreak = i + 1 < ARuns.Count() && ARuns[i + 1].Kind == mrBreak;
        const bool lineEnd = beforeBreak || i + 1 == ARuns.Count();
        if (r.Kind == mrText && IsPlainEdgeText(r) && lineStart)
            while (!r.Text.empty() && IsBlank(r.Text.front())) r.Text.erase(0, 1);
        if (r.Kind == mrText && !r.Styles.Has(misCode) &&
            ((lineEnd && IsPlainEdgeText(r)) || beforeBreak))
            while (!r.Text.empty() && IsBlank(r.Text.back())) r.Text.pop_back();
        lineStart = false;
    }
}

// Blanks at the edges of a line and control characters are gone after a read:
// before a break from any text but code, at the start and end of a line from text
// that is neither code nor link. Emphasis edges are trimmed first, since that
// moves blanks out of styles and onto the line edges.
void ReaderNormalize(TZTRunList& ARuns) {
    // Bytes below 0x20 other than tab become blanks in text and image text, so line feeds and
    // carriage returns turn into blanks that the trims can remove. The cast to unsigned char keeps
    // bytes from 0x80 up, which would be negative as plain char, from being replaced.
    for (const auto& r : ARuns) {
        if (r->Kind != mrText && r->Kind != mrImage) continue;
        for (char& c : r->Text)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') c = ' ';
    }
    ARuns.TrimStyleEdges();
    // A run trimmed away exposes its neighbour: repeat until nothing changes.
    for (int32_t before = -1; before != ARuns.Count();) {
        // Progress is measured by the run count alone: a pass that trims blanks but removes no run
        // ends the loop.
        before = ARuns.Count();
        TrimLineEdges(ARuns);
        ARuns.Normalize();
    }
}

void FillBlock(TZTRandom& R, TZTBlock& B, const TZTRandomDocOptions& O) {
    // maNone is listed twice, so no alignment is drawn 2 times in 5.
    static const TZTAlign Aligns[] = {maNone, maNone, maLeft, maCenter, maRight};
    switch (B.Kind) {
    case mbParagraph:
    case mbHeading:
    case mbQuote:
    case mbListItem:
        // Headings never get breaks, and list items keep their default alignment.
        ZTRandomRuns(R, B.Runs, B.Kind != mbHeading, O.ReaderNormal);
        if (B.Kind != mbListItem) B.Align = ZTPick(R, Aligns);
        break;
    case mbCodeBlock: {
        static const std::string_view Lines[] = {
            "int x = 1;", "", "```", "~~~", "  indented", "\tTab", "# not a heading", "````x", "}"};
        const int32_t lines = ZTUniform(R, 0, 4);
        for (int32_t i = 0; i < lines; ++i)
            B.Code += (i ? "\n" : "") + std::string(ZTPick(R, Lines));
        static const std::string_view Langs[] = {"", "", "py", "c++", "a`b", "~x"};
        B.Lang = ZTPick(R, Langs);
        break;
    }
    case mbTable: {
        const int32_t cols = ZTUniform(R, 1, 4);
        for (int32_t c = 0; c < cols; ++c) B.Aligns.push_back(ZTPick(R, Aligns));
        const int32_t rows = ZTUniform(R, 1, 4);
        for (int32_t r = 0; r < rows; ++r) {
            TZTTableRow& row = B.AddRow();
            // In reader-normal mode every row has exactly one cell per column; otherwise rows hold
            // 0 to cols + 1 cells, so they can be short or one wider than Aligns.
            const int32_t cells = O.ReaderNormal ? cols : ZTUniform(R, 0, cols + 1);
            for (int32_t c = 0; c < cells; ++c) {
                row.Cells.push_back(std::make_unique<TZTTableCell>());
                // 20% of cells stay empty, and cells never get breaks.
                if (Chance(R, 80)) ZTRandomRuns(R, row.Cells.back()->Runs, false, O.ReaderNormal);
            }
        }
        break;
    }
    case mbRule:
        break;
    }
}

} // namespace

void ZTRandomRuns(TZTRandom& ARng, TZTRunList& ARuns, bool AAllowBreaks, bool AReaderNormal) {
    // In reader-normal mode at least one run is drawn, but trimming or a dropped break can still
    // leave the list empty.
    const int32_t runs = ZTUniform(ARng, AReaderNormal ? 1 : 0, 6);
    for (int32_t i = 0; i < runs; ++i) AddRandomRun(ARng, ARuns, AAllowBreaks, AReaderNormal);
    if (AReaderNormal)
        ReaderNormalize(ARuns);
    else
        ARuns.Compact();
}

// Appends to ADoc without clearing it. The Kinds table weights the draw: 2 paragraphs, 2 quotes
// and 3 list items out of 11 entries. 0 to MaxBlocks blocks are added.
void ZTRandomDocument(TZTRandom& ARng, TZTDocument& ADoc, const TZTRandomDocOptions& AOptions) {
    static const TZTBlockKind Kinds[] = {mbParagraph, mbParagraph, mbHeading,  mbQuote,
                                         mbQuote,     mbCodeBlock, mbListItem, mbListItem,
                                         mbListItem,  mbTable,     mbRule};
    const int32_t blocks = ZTUniform(ARng, 0, AOptions.MaxBlocks);
    // listLevel holds the previous item's level, so a new item is at most one level deeper; it
    // falls back to -1 after any other block, so the next item starts at level 0.
    int32_t listLevel = -1;
    for (int32_t i = 0; i < blocks; ++i) {
        TZTBlock& b = ADoc.AddBlock(ZTPick(ARng, Kinds));
        FillBlock(ARng, b, AOptions);
        if (b.Kind == mbHeading) b.Level = ZTUniform(ARng, 1, 6);
        if (b.Kind == mbQuote)
            b.Joined = i > 0 && ADoc.Blocks(i - 1).Kind == mbQuote && Chance(ARng, 60);
        if (b.Kind == mbListItem) {
            b.Level = ZTUniform(ARng, 0, listLevel + 1);
            b.Ordered = Chance(ARng, 50);
            if (b.Ordered)
                b.Number = Chance(ARng, 80) ? ZTUniform(ARng, 0, 12) : ZT_MAX_LIST_NUMBER;
            listLevel = b.Level;
        } else {
            listLevel = -1;
        }
        // The reader gives no empty paragraphs, so in reader-normal mode a text block other than a
        // list item that ended with no runs gets the text "x".
        if (AOptions.ReaderNormal && b.HasRuns() && b.Kind != mbListItem && b.Runs.Count() == 0)
            b.Runs.AddText("x", {}, "");
    }
    // Renumbering covers the whole document, including blocks that were there before this call.
    ADoc.RenumberLists(0, ADoc.Count() - 1);
}

// Each line is empty with a 15% chance; otherwise it is a start (heading, quote, list marker,
// fence, rule, table row, indentation) followed by 0 to 5 text pieces and an end, closed by CRLF
// 5% of the time and LF otherwise. A text is drawn reader-normal only 90% of the time, and raw
// pieces can add line feeds, so the text can hold more lines than ALines.
std::string ZTRandomMarkdown(TZTRandom& ARng, int32_t ALines) {
    static const std::string_view Starts[] = {
        "",      "",        "",       "# ",     "### ",  "####### ",  "> ",   ">",
        "- ",    "  - ",    "    - ", "* ",     "1. ",   "2) ",       "\t- ", "    ",
        "```",   "~~~~ py", "---",    "***",    "| ",    "|:--|--:|", "===",  "- [ ] ",
        "  ```", "      ",  "> ```",  ">     ", "> ===", "   ~~~"};
    static const std::string_view Ends[] = {"", "", "", "  ", "\\", " {.center}", " |", " #"};
    std::string s;
    for (int32_t i = 0; i < ALines; ++i) {
        if (Chance(ARng, 15)) {
            s += '\n';
            continue;
        }
        s += ZTPick(ARng, Starts);
        const int32_t words = ZTUniform(ARng, 0, 5);
        for (int32_t w = 0; w < words; ++w) s += RandomText(ARng, Chance(ARng, 90));
        s += ZTPick(ARng, Ends);
        s += Chance(ARng, 5) ? "\r\n" : "\n";
    }
    return s;
}

// Seeds are 1 to ACount. ZT_SEEDS replaces the count; a value that is not a number makes strtoul
// return 0, which gives an empty list.
std::vector<uint32_t> ZTTestSeeds(uint32_t ACount) {
    if (const char* env = std::getenv("ZT_SEEDS"))
        ACount = uint32_t(std::strtoul(env, nullptr, 10));
    std::vector<uint32_t> seeds(ACount);
    for (uint32_t i = 0; i < ACount; ++i) seeds[i] = i + 1;
    return seeds;
}
