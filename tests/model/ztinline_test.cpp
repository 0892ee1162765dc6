/*
 * Checks the inline reader that turns Markdown text into runs, together with entity decoding, the
 * autolink rule and block-text cleaning.
 */
#include <gtest/gtest.h>

#include "model/ztinline.h"
#include "support/ztdump.h"

namespace {

// Parses AText into fresh runs and returns their dump; AAllowLinks false turns links off.
std::string Inline(std::string_view AText, bool AAllowLinks = true) {
    TZTRunList runs;
    ParseInlineToRuns(AText, AAllowLinks, runs);
    return ZTDumpRuns(runs);
}

} // namespace

TEST(InlineReader, ParseInlineCleansLikeTheBlockReader) {
    TZTRunList runs;
    runs.AddText("old", {}, "");
    // ZTParseInline replaces what the list held and cleans the text first: blank lines and outer
    // blanks go, and the lines join with one blank.
    ZTParseInline("\n  \n  *a*\n\t  b  \n\n", runs);
    EXPECT_EQ(ZTDumpRuns(runs), "i\"a\" \" b\"");
    ZTParseInline("", runs);
    EXPECT_EQ(runs.Count(), 0);
}

TEST(InlineReader, AppendsAndNormalizes) {
    TZTRunList runs;
    runs.AddText("x", {}, "");
    // ParseInlineToRuns appends, the new text merges into the existing run, and the backslash at
    // the end gives no break.
    ParseInlineToRuns(" y\\\n", true, runs);
    EXPECT_EQ(ZTDumpRuns(runs), "\"x y\"");
}

TEST(InlineReader, WithoutLinks) {
    // Without links, links, autolinks, bare addresses and fields stay text, but images are still
    // read.
    EXPECT_EQ(Inline("[a](b) <http://x> http://y {{f}} ![i](p)", false),
              "\"[a](b) <http://x> http://y {{f}} \" img(\"i\" \"p\" 0x0)");
    EXPECT_EQ(Inline("[a](b)"), "\"a\"->\"b\"");
}

TEST(InlineReader, LookAheadLimits) {
    const std::string far(2100, 'x');
    // A closer 2100 characters away is not found and the text stays as written; at 1900 it is
    // found.
    EXPECT_EQ(Inline("`" + far + "`"), ZTDumpText("`" + far + "`"));
    EXPECT_EQ(Inline("[" + far + "](u)"), ZTDumpText("[" + far + "](u)"));
    const std::string near(1900, 'x');
    EXPECT_EQ(Inline("`" + near + "`"), "c" + ZTDumpText(near));
    EXPECT_EQ(Inline("[" + near + "](u)"), ZTDumpText(near) + "->\"u\"");
}

TEST(InlineReader, LongDestinationsAndValues) {
    const std::string data = "data:image/png;base64," + std::string(100000, 'A');
    // That look-ahead does not cut destinations: a 100000-character data address is kept whole,
    // while a gap value is cut to 500 characters.
    EXPECT_EQ(Inline("![a](" + data + ")"), "img(\"a\" " + ZTDumpText(data) + " 0x0)");
    const std::string value(600, 'v');
    EXPECT_EQ(Inline("{{?a=" + value + "}}"),
              "gap(\"a\" =" + ZTDumpText(value.substr(0, 500)) + ")");
}

TEST(InlineReader, RepeatedFailuresReadTheSame) {
    // Scans that are looked up or remembered must agree with reading each piece alone.
    EXPECT_EQ(Inline("[a](b [c](d)"), "\"[a](b \" \"c\"->\"d\"");
    EXPECT_EQ(Inline("[a](b(c [d](e)"), "\"[a](b(c \" \"d\"->\"e\"");
    EXPECT_EQ(Inline("[a](b (t [c](d)"), "\"[a](b (t \" \"c\"->\"d\"");
    EXPECT_EQ(Inline("[a](b (t [c](d (t2))"), "\"a\"->\"b\"");
    EXPECT_EQ(Inline("{{?a=x\n{{?b=y}}"), "\"{{?a=x \" gap(\"b\" =\"y\")");
    EXPECT_EQ(Inline("`a ``b`` `"), "c\"a ``b`` \"");
    EXPECT_EQ(Inline("<a <http://x>"), "\"<a \" \"http://x\"->\"http://x\"");
}

TEST(Entities, Decode) {
    EXPECT_EQ(ZTDecodeEntities("a &amp; b &lt;&gt; &#x20AC;&#8364; &AMP; &x; &"),
              "a & b <> \xE2\x82\xAC\xE2\x82\xAC &AMP; &x; &");
    // &#1; gives a blank, an eight-digit code gives the replacement character, and nine digits
    // stay text.
    EXPECT_EQ(ZTDecodeEntities("&#1;&#12345678;&#123456789;"), " \xEF\xBF\xBD&#123456789;");
    EXPECT_EQ(ZTDecodeEntities("&abcdefghijk;&nbsp;"), "&abcdefghijk;\xC2\xA0");
}

TEST(Autolinks, Rule) {
    const struct {
        const char* Text;
        bool Ok;
        const char* Url;
        const char* Shown;
    } cases[] = {
        {"https://a.b/c", true, "https://a.b/c", "https://a.b/c"},
        {"a@b.c", true, "mailto:a@b.c", "a@b.c"},
        {"mailto:a@b.c", true, "mailto:a@b.c", "a@b.c"},
        {"mailto:", true, "mailto:", "mailto:"},
        {"x:", false, "", ""},
        {"ab:", true, "ab:", "ab:"},
        {"a_b:c", false, "", ""},
        {"a@b.", false, "", ""},
        {"a b@c", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        std::string url, shown;
        EXPECT_EQ(ZTAutolinkTarget(c.Text, url, shown), c.Ok) << c.Text;
        EXPECT_EQ(url, c.Url) << c.Text;
        EXPECT_EQ(shown, c.Shown) << c.Text;
    }
    const std::string scheme32(32, 's'), scheme33(33, 's');
    std::string url, shown;
    // A scheme needs 2 to 32 characters: x: fails, ab: passes, and 33 letters fail; a bare address
    // with @ gets mailto: added but is shown without it.
    EXPECT_TRUE(ZTAutolinkTarget(scheme32 + ":x", url, shown));
    EXPECT_FALSE(ZTAutolinkTarget(scheme33 + ":x", url, shown));
}

TEST(BlockText, Cleaning) {
    // Blank lines at both ends go, each line loses its outer blanks, and an inner blank line
    // stays.
    EXPECT_EQ(ZTCleanBlockText("\n \n\t a\n  b \t\n\n \n"), "a\nb");
    EXPECT_EQ(ZTCleanBlockText("a  "), "a");
    EXPECT_EQ(ZTCleanBlockText("a\n\n b"), "a\n\nb");
}

TEST(InlineReader, NestingDepthIsBounded) {
    EXPECT_EQ(Inline("![a ![b](u) c](v)"), "img(\"a b c\" \"v\" 0x0)");
    // Deeper than 32 images inside image descriptions the brackets stay text.
    std::string open, close;
    for (int k = 0; k < 40; ++k) {
        open += "![";
        close += "](u)";
    }
    // With forty nested images, the outer ones become images while the innermost, past depth 32,
    // stay as bracket text.
    const std::string dump = Inline(open + "x" + close);
    EXPECT_EQ(dump.rfind("img(", 0), 0u);
    EXPECT_NE(dump.find("![![![![![![![x](u)](u)](u)](u)](u)](u)](u)](u)"), std::string::npos);
}
