// Random operations on links, images, fields and gaps, and typed Markdown that
// the typing shortcuts convert, with dirty names, values and addresses.
#include "model/zttext.h"
#include "ztedlinkops.h"

namespace {

// Typed one code point at a time; each ends on the character that fires a shortcut.
const char* const Typed[] = {"**fett**",
                             "*kursiv*",
                             "__fett__",
                             "_kursiv_",
                             "~~weg~~",
                             "++unter++",
                             "`code`",
                             "a*b*",
                             "** a**",
                             "[Text](https://example.com/a)",
                             "[Text](javascript:alert(1))",
                             "\\[Text](https://example.com)",
                             "![Bild](https://example.com/b.png)",
                             "![Bild|240x120](bild.png)",
                             "![Bild](http://example.com/b.png)",
                             "https://example.com/pfad. ",
                             "http://x.de ",
                             "(https://example.com/a) ",
                             "{{datum}}",
                             "{{kunde}}",
                             "{{?Name}}",
                             "{{?Ort*=Berlin}}",
                             "{{?a\x01b=c\x02d}}",
                             "\\{{datum}}",
                             "Name: ___ ",
                             "Ort*: ____.",
                             "Satz. Vorname : ___?",
                             ": ___ ",
                             "Name: ___",
                             " {.center}",
                             " {.rechts}",
                             " {.links}",
                             ":-) ",
                             ":) ",
                             ";-)",
                             "<3",
                             ":smile:",
                             ":D ",
                             "|a|:b:|",
                             "| x | y |",
                             "# ",
                             "###### ",
                             "####### ",
                             "- ",
                             "* ",
                             "+ ",
                             "> ",
                             "1. ",
                             "12) ",
                             "1234567890. ",
                             "```py",
                             "---"};

// Addresses, texts and names include empty, padded, control-byte and non-ASCII values, so the
// editor meets input that needs cleaning or refusing.
const char* const Urls[] = {"https://example.com/x", " http://a.b/c\r\n ", "",
                            "javascript:x()",        "bild.png",           "mailto:a@b.c"};
const char* const Texts[] = {"", "Text", "zwei\nZeilen", "\t", "\xF0\x9F\x98\x80"};
const char* const FieldNames[] = {"datum", "kunde", "a b", "",
                                  "Stra\xC3\x9F"
                                  "e"};
const char* const GapNames[] = {"Name",
                                "name",
                                "  ??Vor{name}*  ",
                                "",
                                "Ort",
                                "a\x01"
                                "b",
                                "*=\\{|}"};
const char* const GapValues[] = {"", "Berlin", "x}y\\z", "a\nb\x01", "Hamburg"};
// Option names that SetOption in the link handler understands; an opt line switches one of them on
// or off.
const char* const Options[] = {"std", "inline", "fields", "format", "emo", "align"};

// Builds "B C O": block from 0 to Count - 1 (0 even in an empty document), cell within the block's
// CellCount, and offset from 0 up to one past the container's length, so the position is not
// always inside the container.
std::string Pos(TZTRandom& R, const TZTEditCore& C) {
    const int32_t n = C.Doc().Count();
    const int32_t b = ZTUniform(R, 0, std::max(n - 1, 0));
    const int32_t c = ZTUniform(R, 0, std::max(C.CellCount(b) - 1, 0));
    const int32_t o = ZTUniform(R, 0, C.ContainerLen(ZTPos(b, c, 0)) + 1);
    return std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(o);
}

// A position of an existing gap more often than not, so that filling happens.
std::string GapPos(TZTRandom& R, const TZTEditCore& C) {
    // With gaps present, four draws in five take the position of a randomly chosen gap from GapAt;
    // the fifth, or any draw without gaps, uses Pos.
    TZTPos p;
    const int32_t n = C.GapCount();
    if (n == 0 || ZTUniform(R, 0, 4) == 0) return Pos(R, C);
    C.GapAt(ZTUniform(R, 0, n - 1), p);
    return std::to_string(p.Block) + " " + std::to_string(p.Cell) + " " + std::to_string(p.Offset);
}

} // namespace

// k from 0 to 99 works as a percentage: typed Markdown takes 40, opt 10, gapval 8, nextgap 6, and
// each other command 2 to 5.
std::string ZTRandomLinkLine(TZTRandom& R, const TZTEditCore& C) {
    const int32_t k = ZTUniform(R, 0, 99);
    if (k < 40) return std::string("keys ") + ZTPick(R, Typed);
    if (k < 45) return std::string("link ") + ZTPick(R, Urls);
    if (k < 48) return "sellink";
    if (k < 52) return std::string("inslink ") + ZTPick(R, Urls) + " " + ZTPick(R, Texts);
    if (k < 56) return std::string("image ") + ZTPick(R, Urls) + " " + ZTPick(R, Texts);
    // Width from -5 to 20000 and height from -5 to 300, so negative, zero and very large sizes are
    // requested.
    if (k < 60)
        return "imgsize " + std::to_string(ZTUniform(R, -5, 20000)) + " " +
               std::to_string(ZTUniform(R, -5, 300));
    if (k < 64) return std::string("field ") + ZTPick(R, FieldNames);
    // The required flag comes first, then name and value split by a tab, because names may contain
    // spaces.
    if (k < 69)
        return "gap " + std::to_string(ZTUniform(R, 0, 1)) + " " + ZTPick(R, GapNames) + "\t" +
               ZTPick(R, GapValues);
    // Mostly aimed at existing gaps through GapPos, so that values really get set.
    if (k < 77) return "gapval " + GapPos(R, C) + " " + ZTPick(R, GapValues);
    if (k < 80) return std::string("gapfill ") + ZTPick(R, GapNames) + "\t" + ZTPick(R, GapValues);
    if (k < 86)
        return "nextgap " + std::to_string(ZTUniform(R, -1, 1)) + " " +
               std::to_string(ZTUniform(R, 0, 1));
    if (k < 88) return "cleargaps";
    if (k < 90) return "freeze " + std::to_string(ZTUniform(R, 0, 1));
    // The on flag is true one time in four; to_string of the bool writes 1 or 0.
    return std::string("opt ") + ZTPick(R, Options) + " " + std::to_string(ZTUniform(R, 0, 3) == 0);
}

// CollectGaps fills parallel arrays of positions and run pointers; they must agree with GapCount,
// hold names and values that are already in cleaned form, address their own run through ChipRunAt,
// and come in strictly increasing document order.
std::string ZTCheckGapsAndFields(const TZTEditCore& C) {
    TZTPosArray pos;
    TZTRunArray runs;
    C.CollectGaps(pos, runs);
    if (int32_t(runs.size()) != C.GapCount()) return "GapCount differs from CollectGaps";
    for (size_t i = 0; i < runs.size(); ++i) {
        const TZTRun& g = *runs[i];
        // A name equal to its cleaned form is unchanged by ZTCleanGapName; an empty name fails
        // even so.
        if (g.Text.empty() || g.Text != ZTCleanGapName(g.Text))
            return "gap name not clean: " + g.Text;
        if (g.Value != ZTCleanGapValue(g.Value)) return "gap value not clean: " + g.Value;
        if (C.ChipRunAt(pos[i]) != runs[i]) return "gap position does not address its gap";
        if (i > 0 && ComparePos(pos[i - 1], pos[i]) >= 0) return "gaps out of document order";
    }
    // A second pass counts gap runs cell by cell over every block, so a gap that CollectGaps skips
    // shows up as a count mismatch; field runs met on the way must have valid names.
    size_t gaps = 0;
    for (int32_t b = 0; b < C.Doc().Count(); ++b)
        for (int32_t c = 0; c < C.CellCount(b); ++c)
            if (const TZTRunList* rl = C.CellRuns(b, c))
                for (const auto& r : *rl) {
                    gaps += r->Kind == mrGap;
                    if (r->Kind == mrField && !ZTIsValidFieldName(r->Text))
                        return "field name not valid: " + r->Text;
                }
    if (gaps != runs.size()) return "CollectGaps misses gaps of the document";
    return {};
}
