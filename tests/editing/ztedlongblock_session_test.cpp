// Editing sessions inside long blocks: runs of thousands of characters edited in
// place, typing, Backspace and Delete merged into one undo step, and undo and redo
// swapping a step's blocks with the document's. Every step passes the oracles of
// TZTCheckedSession; undoing everything gives the start, redoing everything the end.
#include <gtest/gtest.h>

#include "support/ztrandomdoc.h"
#include "ztedscript.h"
#include "ztedsession.h"

namespace {

// Concatenates 20 to 400 fragments into one run's text. Among them are partial Markdown shortcuts,
// emoji sequences and a 288-letter word (six 48-letter pieces), so word moves and merged deletes
// cross long stretches.
std::string LongText(TZTRandom& ARng) {
    static const char* const Sentences[] = {
        "Ein langer Absatz ohne Leerzeile, Wort für Wort. ", "kurz ", "x", ":-", "**a", "__ ",
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ", "http://x.y ", "\xF0\x9F\x87\xA9",
        "Name: __", "{{da", "[a](http://b.de", "`c", "_d", "~~e", ". \t",
        // words and blanks longer than a word move's
        // first window
        "Wortwortwortwortwortwortwortwortwortwortwortwort"
        "wortwortwortwortwortwortwortwortwortwortwortwort"
        "wortwortwortwortwortwortwortwortwortwortwortwort"
        "wortwortwortwortwortwortwortwortwortwortwortwort"
        "wortwortwortwortwortwortwortwortwortwortwortwort"
        "wortwortwortwortwortwortwortwortwortwortwortwort",
        "                                                "
        "                                                "
        "                                                "
        "                                                "
        "                                                "
        "                                                "};
    std::string s;
    const int32_t n = ZTUniform(ARng, 20, 400);
    for (int32_t i = 0; i < n; ++i) s += ZTPick(ARng, Sentences);
    return s;
}

// Long paragraphs and items with styled, linked and plain runs, a picture or a break
// inside, between short blocks.
void LongBlockDocument(uint32_t ASeed, TZTDocument& ADoc) {
    // The generator depends only on ASeed, so RunLines rebuilds the same document when it replays
    // a shrunk script.
    TZTRandom rng(ASeed);
    const int32_t blocks = ZTUniform(rng, 1, 4);
    for (int32_t b = 0; b < blocks; ++b) {
        // Roughly one block in three gets a short heading before it, so the long blocks sit
        // between short ones.
        if (ZTUniform(rng, 0, 2) == 0) ADoc.AddBlock(mbHeading).Runs.AddText("Titel", {}, "");
        TZTBlock& blk = ADoc.AddBlock(ZTUniform(rng, 0, 3) == 0 ? mbListItem : mbParagraph);
        const int32_t runs = ZTUniform(rng, 1, 4);
        for (int32_t r = 0; r < runs; ++r) {
            TZTInlineStyles st;
            if (ZTUniform(rng, 0, 2) == 0) st.Include(misBold);
            // About one run in five gets a link.
            blk.Runs.AddText(LongText(rng), st, ZTUniform(rng, 0, 4) == 0 ? "http://l.de" : "");
            // k is 0 for a line break and 1 for an image after the run. The other four values of 0
            // to 5 add nothing.
            const int32_t k = ZTUniform(rng, 0, 5);
            if (k == 0) blk.Runs.AddBreak();
            if (k == 1) blk.Runs.AddImage("bild", "b.png", 0, 0);
        }
        // Normalizes once, after all the runs of the block are added.
        blk.Runs.Normalize();
    }
    // List items were added in any order, so every block is renumbered.
    ADoc.RenumberLists(0, ADoc.Count() - 1);
}

// k runs from 0 to 9. Values 0 and 1 place the caret, or in one case in five select a word, at a
// random offset in cell 0 of a random block. Values 2 to 7 press a key, where x and Backspace are
// listed more than once to weigh them. Values 8 and 9 take any general random line.
std::string LongBlockLine(TZTRandom& ARng, const TZTEditCore& ACore) {
    static const char* const Keys[] = {
        "type x", "type x", "type x", "type  ", "type ä", "type :", "type )", "type *", "type _",
        "type `", "type ~", "type }", "type .", "type ,", "type !", "bs",     "bs",     "del",
        "enter",  "undo",   "redo",   "bsw",    "delw",   "wleft",  "wright", "wleftx", "wrightx"};
    const int32_t k = ZTUniform(ARng, 0, 9);
    if (k < 2) {
        const int32_t block = ZTUniform(ARng, 0, ACore.Doc().Count() - 1);
        // The offset is drawn from 0 to len inclusive, so the end of the container is a valid
        // choice.
        const int32_t len = ACore.ContainerLen(ZTPos(block, 0, 0));
        return std::string(ZTUniform(ARng, 0, 4) ? "caret " : "word ") + std::to_string(block) +
               " 0 " + std::to_string(ZTUniform(ARng, 0, len));
    }
    if (k < 8) return ZTPick(ARng, Keys);
    return ZTRandomScriptLine(ARng, ACore);
}

// Replays the lines in a fresh session on the seed's document and returns the failure text, which
// is empty when every step and Finish pass.
std::string RunLines(uint32_t ASeed, const std::vector<std::string>& ALines) {
    TZTCheckedSession s(ASeed, LongBlockDocument);
    for (const std::string& line : ALines)
        if (!s.Step(line)) return s.Failure();
    s.Finish();
    return s.Failure();
}

class LongBlockSession : public testing::TestWithParam<uint32_t> {};

TEST_P(LongBlockSession, OraclesHoldAndHistoryRestores) {
    const uint32_t seed = GetParam();
    TZTCheckedSession s(seed, LongBlockDocument);
    // The operation generator gets its own seed, derived from the document seed, so one seed fixes
    // both the document and the script.
    TZTRandom rng(seed * 31u + 7u);
    std::vector<std::string> lines;
    const int32_t steps = ZTUniform(rng, 10, 80);
    for (int32_t i = 0; i < steps; ++i) {
        lines.push_back(LongBlockLine(rng, s.Core()));
        // The session stops at the first failing step, so the last line in lines is the one that
        // failed.
        if (!s.Step(lines.back())) break;
    }
    if (s.Failure().empty()) s.Finish();
    if (s.Failure().empty()) return;
    // Shrinks in one pass from the last line to the first. A line is dropped if the script still
    // fails without it, and starting from the end keeps the lower indexes valid. For example, with
    // A B C where only A and C together fail, dropping C passes, so C stays. Dropping B still
    // fails, so it goes. Dropping A passes, so A stays.
    for (size_t i = lines.size(); i-- > 0;) {
        std::vector<std::string> shorter = lines;
        shorter.erase(shorter.begin() + long(i));
        if (!RunLines(seed, shorter).empty()) lines = std::move(shorter);
    }
    // Runs the shrunk script once more to report its failure together with the lines.
    ADD_FAILURE() << "seed " << seed << ": " << RunLines(seed, lines) << "\nshrunk script:\n"
                  << ZTScriptLiterals(lines);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LongBlockSession, testing::ValuesIn(ZTTestSeeds(60)));

} // namespace
