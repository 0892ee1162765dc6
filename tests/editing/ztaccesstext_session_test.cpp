// The accessible text follows random editing sessions change by change: after every
// step it reads and maps exactly as a text written afresh from the edited document.
#include <gtest/gtest.h>

#include "export/ztaccesstext.h"
#include "model/ztparser.h"
#include "support/ztpositions.h"
#include "ztedscript.h"
#include "ztedsession.h"

namespace {

// Builds a fresh text from ADoc and compares text in UTF-8 and UTF-16. At every offset from 0 to
// Length inclusive it also compares position, character bounds, format fields and styles. Each
// document position must then map to the same offset.
void ExpectSameAsFresh(const TZTAccessText& AFollowed, const TZTDocument& ADoc) {
    const TZTAccessText fresh(ADoc);
    ASSERT_EQ(AFollowed.Text(), fresh.Text());
    ASSERT_EQ(AFollowed.Text16(), fresh.Text16());
    for (int32_t o = 0; o <= fresh.Length(); ++o) {
        ASSERT_EQ(AFollowed.PosAt(o), fresh.PosAt(o)) << "offset " << o;
        int32_t s1 = 0, e1 = 0, s2 = 0, e2 = 0;
        AFollowed.CharBounds(o, s1, e1);
        fresh.CharBounds(o, s2, e2);
        ASSERT_EQ(std::pair(s1, e1), std::pair(s2, e2)) << "offset " << o;
        const TZTAccessFormat f1 = AFollowed.FormatAt(o, {}), f2 = fresh.FormatAt(o, {});
        ASSERT_EQ(std::tie(f1.Start, f1.End, f1.Content, f1.Kind, f1.Url, f1.HeadingLevel,
                           f1.CodeBlock, f1.Description),
                  std::tie(f2.Start, f2.End, f2.Content, f2.Kind, f2.Url, f2.HeadingLevel,
                           f2.CodeBlock, f2.Description))
            << "offset " << o;
        ASSERT_TRUE(f1.Styles == f2.Styles) << "offset " << o;
    }
    for (const TZTPos& p : ZTAllPositions(ADoc))
        ASSERT_EQ(AFollowed.OffsetOf(p), fresh.OffsetOf(p))
            << p.Block << "/" << p.Cell << "/" << p.Offset;
}

// Each parameter is a seed that fixes one random session.
class AccessTextSession : public testing::TestWithParam<uint32_t> {};

TEST_P(AccessTextSession, FollowsEveryChangeAsAFreshTextReads) {
    const uint32_t seed = GetParam();
    TZTRandom rng(seed);
    TZTCheckedSession session(seed);
    TZTAccessText text(session.Doc());
    // Wraps the session's existing OnChange so its oracle still runs before the access text
    // follows. The reported change must then splice exactly. For example, before "abc" with From 1
    // and Removed "b", an after of "axyc" needs NewLength 2, since 3-1 equals 4-2.
    session.Core().OnChange = [&text, oracle = session.Core().OnChange](
                                  TZTEditCore& ACore, int32_t AFirst, int32_t AOld, int32_t ANew) {
        oracle(ACore, AFirst, AOld, ANew);
        const std::u16string before = text.Text16();
        const TZTAccessChange c = text.Changed(AFirst, AOld, ANew);
        // Outside the stretch it reports, the text stayed.
        const std::u16string& after = text.Text16();
        const auto oldLength = int32_t(c.Removed.size());
        // The lengths agree only if the rest of the text is unchanged in size.
        ASSERT_EQ(int32_t(before.size()) - oldLength, int32_t(after.size()) - c.NewLength);
        EXPECT_EQ(before.substr(0, size_t(c.From)), after.substr(0, size_t(c.From)));
        EXPECT_EQ(before.substr(size_t(c.From), size_t(oldLength)), c.Removed);
        EXPECT_EQ(before.substr(size_t(c.From + oldLength)),
                  after.substr(size_t(c.From + c.NewLength)));
    };
    std::string script;
    // Each seed runs between 1 and 30 random script lines.
    const int32_t steps = ZTUniform(rng, 1, 30);
    for (int32_t k = 0; k < steps; ++k) {
        const std::string line = ZTRandomScriptLine(rng, session.Core());
        script += line + "\n";
        // The trace carries the whole script so far, so a failing seed can be replayed line by
        // line.
        SCOPED_TRACE("seed " + std::to_string(seed) + ", script:\n" + script);
        ASSERT_TRUE(session.Step(line)) << session.Failure();
        ExpectSameAsFresh(text, session.Doc());
        // ASSERT failures inside the helper return only from the helper, so the loop stops here.
        if (HasFatalFailure()) return;
    }
}

// Runs the session for each of 150 seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, AccessTextSession, testing::ValuesIn(ZTTestSeeds(150)));

// What a block writes depends on the block before it: the line feeds between them,
// whether a quote goes on, the number a list counts on from. A change can so alter
// the text of blocks after the range the core reports.
TEST(AccessTextFollow, BlocksAfterTheChangeWriteAgainWhereTheirTextDependsOnIt) {
    struct TCase {
        const char* Name;
        std::string Markdown;
        std::string Script;
    };
    // Forty numbered items, so a change at the top shifts numbers far beyond the range the core
    // reports.
    std::string numbered;
    for (int i = 1; i <= 40; ++i) numbered += std::to_string(i) + ". Punkt\n";
    const TCase cases[] = {
        {"an item becomes a paragraph", "- a\n- b\n- c\n", "caret 1 0 0\nformat para"},
        {"a paragraph becomes an item", "- a\n\nb\n\n- c\n", "caret 1 0 0\nformat bullet"},
        {"the quote before a joined one ends", "> a\n>\n> c\n", "caret 0 0 0\nformat para"},
        {"the first block goes", "---\n\ny\n\nz\n", "caret 1 0 0\nbs\nbs"},
        {"an item before a long numbered list", numbered + "\nEnde\n", "caret 0 0 0\nenter"},
        {"numbers switch to bullets", numbered, "caret 0 0 0\nformat bullet"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZTDocument doc;
        ZTParseMarkdown(c.Markdown, doc, true);
        TZTEditCore core(doc);
        core.DocumentReplaced();
        TZTAccessText text(doc);
        // Unlike the session test, only the access text follows here; no oracle runs.
        core.OnChange = [&text](TZTEditCore&, int32_t AFirst, int32_t AOld, int32_t ANew) {
            text.Changed(AFirst, AOld, ANew);
        };
        size_t from = 0;
        while (from < c.Script.size()) {
            // The last line has no line feed: find gives npos and min clamps it to the script's
            // end.
            const size_t end = std::min(c.Script.find('\n', from), c.Script.size());
            const TZTScriptStep step = ZTRunScriptLine(core, c.Script.substr(from, end - from));
            ASSERT_TRUE(step.Known) << c.Script.substr(from, end - from);
            from = end + 1;
        }
        // Compared once, after the whole script has run.
        ExpectSameAsFresh(text, doc);
    }
}

} // namespace
