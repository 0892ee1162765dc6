// Random editing sessions: operations with random, also out-of-range,
// arguments over an alphabet that holds every shortcut trigger, emoji, ZWJ
// sequences, line ends, tabs and control characters.
#include <climits>

#include "ztedclipops.h"
#include "ztedgapeditops.h"
#include "ztedlinkops.h"
#include "ztedrandomops_blocks.h"
#include "ztedsearchops.h"
#include "ztedsession.h"

namespace {

// Typing and emoji lines draw from this list, and three spaces weigh blanks. Besides single
// characters it holds multi-code-point clusters, the three line ends, control characters and whole
// Markdown snippets that can trigger shortcuts.
const char* const Typed[] = {"a",
                             "b",
                             "e",
                             "x",
                             "Q",
                             "7",
                             " ",
                             " ",
                             " ",
                             "\t",
                             "*",
                             "_",
                             "~",
                             "+",
                             "`",
                             "[",
                             "]",
                             "(",
                             ")",
                             "!",
                             "#",
                             "-",
                             ":",
                             "{",
                             "}",
                             "|",
                             "=",
                             "<",
                             ">",
                             "@",
                             ".",
                             ",",
                             "\\",
                             "/",
                             "?",
                             "'",
                             "\"",
                             "\xC3\xA4",         // ä
                             "\xE2\x82\xAC",     // €
                             "\xF0\x9F\x98\x80", // grinning face
                             "\xF0\x9F\x91\x8D", // thumbs up
                             "\xF0\x9F\x8F\xBD", // skin tone modifier
                             "\xE2\x80\x8D",     // zero width joiner
                             "\xEF\xB8\x8F",     // variation selector 16
                             "\xF0\x9F\x87\xA9",
                             "\xF0\x9F\x87\xAA", // regional indicators D, E
                             "\xE2\x9D\xA4",     // heavy black heart
                             "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", // woman technologist
                             "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",             // flag of Germany
                             "1\xEF\xB8\x8F\xE2\x83\xA3",                    // keycap one
                             "\r",
                             "\n",
                             "\r\n",
                             "\x01",
                             "\x7F",
                             "\xEF\xBF\xBC",
                             "abc def",
                             "http://x.y ",
                             "{{datum}}",
                             ":-) ",
                             "**b**",
                             "# ",
                             "- ",
                             "1. ",
                             "> ",
                             "```",
                             "---",
                             "| a | b |"};

// About one block draw in ten comes from -2 to n+2, and one cell draw in ten from -1 to cells+1,
// both past the valid range. The max with 0 keeps the normal range valid in an empty document.
TZTPos RandomPos(TZTRandom& R, const TZTEditCore& C) {
    const int32_t n = C.Doc().Count();
    TZTPos p;
    p.Block =
        ZTUniform(R, 0, 9) == 0 ? ZTUniform(R, -2, n + 2) : ZTUniform(R, 0, std::max(n - 1, 0));
    const int32_t cells = C.CellCount(p.Block);
    p.Cell = ZTUniform(R, 0, 9) == 0 ? ZTUniform(R, -1, cells + 1)
                                     : ZTUniform(R, 0, std::max(cells - 1, 0));
    const int32_t len = C.ContainerLen(p);
    // k is 0 one time in twenty for INT32_MAX, and 1 one time in twenty for an offset from -3 to
    // -1. Otherwise the offset runs from 0 to one past the container length.
    const int32_t k = ZTUniform(R, 0, 19);
    p.Offset = k == 0 ? INT32_MAX : k == 1 ? ZTUniform(R, -3, -1) : ZTUniform(R, 0, len + 1);
    return p;
}

// Writes a position as "B C O", the form the caret, extend, word and cont lines expect.
std::string PosText(const TZTPos& P) {
    return std::to_string(P.Block) + " " + std::to_string(P.Cell) + " " + std::to_string(P.Offset);
}

std::string RandomLine(TZTRandom& R, const TZTEditCore& C) {
    static const char* const Moves[] = {"left",   "right",   "leftx", "rightx", "wleft", "wright",
                                        "wleftx", "wrightx", "home",  "end",    "homex", "endx"};
    static const char* const Edits[] = {"enter", "enter", "br",  "bs",   "bs",
                                        "bsw",   "del",   "del", "delw", "delsel"};
    static const char* const Styles[] = {"bold", "italic", "strike", "under", "code"};
    static const int32_t Limits[] = {1, 2, 3, 5, 200, 200};
    // The earlier draws take precedence. One line in four is a link line. Of the rest, one in
    // eight is a clipboard line, and then one in forty a search line.
    if (ZTUniform(R, 0, 3) == 0) return ZTRandomLinkLine(R, C);
    if (ZTUniform(R, 0, 7) == 0) return ZTRandomClipLine(R, C);
    // Once a gap is open, its value is mostly edited for a while.
    if (C.GapEditor().Active() ? ZTUniform(R, 0, 2) > 0 : ZTUniform(R, 0, 7) == 0)
        return ZTRandomGapEditLine(R, C);
    if (ZTUniform(R, 0, 39) == 0) return ZTRandomSearchLine(R);
    // k from 0 to 119 splits the rest: 0 to 33 type, 34 to 36 emoji, 37 to 44 caret or extend, 45
    // to 52 moves, 53 and 54 all, 55 and 56 word or cont, 57 to 74 edits, 75 to 80 styles, 81 to
    // 89 undo, 90 to 95 redo, 96 limit, 97 to 99 typing of three pieces, and 100 to 119 block
    // lines.
    const int32_t k = ZTUniform(R, 0, 119);
    if (k >= 100) return ZTRandomBlockLine(R, C);
    if (k < 34) return std::string("type ") + ZTPick(R, Typed);
    if (k < 37) return std::string("emoji ") + ZTPick(R, Typed);
    // A nonzero draw from 0 to 2 gives caret, so extend comes one time in three.
    if (k < 45)
        return std::string(ZTUniform(R, 0, 2) ? "caret " : "extend ") + PosText(RandomPos(R, C));
    if (k < 53) return ZTPick(R, Moves);
    if (k < 55) return "all";
    if (k < 57)
        return std::string(ZTUniform(R, 0, 1) ? "word " : "cont ") + PosText(RandomPos(R, C));
    if (k < 75) return ZTPick(R, Edits);
    if (k < 81) return ZTPick(R, Styles);
    if (k < 90) return "undo";
    if (k < 96) return "redo";
    if (k < 97) return "limit " + std::to_string(ZTPick(R, Limits));
    return "type " + std::string(ZTPick(R, Typed)) + ZTPick(R, Typed) + ZTPick(R, Typed);
}

} // namespace

// Lets the other generators, such as LongBlockLine, fall back on the full mix of lines.
std::string ZTRandomScriptLine(TZTRandom& ARng, const TZTEditCore& ACore) {
    return RandomLine(ARng, ACore);
}

// Returns the first failure text, which is empty when all steps and Finish pass. ALines ends with
// the failing line, so the caller can replay or shrink it. The generator's seed is derived from
// ASeed apart from the session's own.
std::string ZTRandomSession(uint32_t ASeed, std::vector<std::string>& ALines) {
    ALines.clear();
    TZTCheckedSession s(ASeed);
    TZTRandom rng(ASeed * 7919u + 17u);
    const int32_t steps = ZTUniform(rng, 1, 80);
    for (int32_t i = 0; i < steps; ++i) {
        ALines.push_back(RandomLine(rng, s.Core()));
        if (!s.Step(ALines.back())) return s.Failure();
    }
    s.Finish();
    return s.Failure();
}
