/*
 * Tests TZTAccessText, a flat text view of a document whose UTF-16 offsets map to document
 * positions and back. It also tests TZTPendingChange, which merges edits made since the last
 * report. ExpectConsistent holds the shared rules: the text equals the plain-text export, Text16
 * equals its UTF-16 form, and positions map to strictly rising offsets and back. It also requires
 * that CharBounds gives a stable span around every offset. Random and fixture documents go through
 * it, while further tests pin exact offsets, cluster bounds and spoken descriptions.
 */
#include <gtest/gtest.h>

#include "export/ztaccesstext.h"
#include "model/ztparser.h"
#include "model/zttext.h"
#include "support/ztpositions.h"
#include "support/ztrandomdoc.h"

namespace {

std::u16string U16(std::string_view AUtf8) {
    std::u16string out;
    for (int64_t p = 0; p < int64_t(AUtf8.size());) {
        int len = 1;
        // ZTCodePointAt takes a 1-based byte position and reports the byte length. Code points
        // from 0x10000 up become surrogate pairs: 0x1F600 minus 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        const uint32_t cp = ZTCodePointAt(AUtf8, p + 1, len);
        if (cp < 0x10000) {
            out += char16_t(cp);
        } else {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        p += len;
    }
    return out;
}

void Parse(TZTDocument& ADoc, const std::string& AMarkdown) {
    ZTParseMarkdown(AMarkdown, ADoc, true);
}

void ExpectConsistent(const TZTDocument& ADoc, bool AValidUtf8 = true) {
    const TZTAccessText text(ADoc);
    ASSERT_EQ(text.Text(), ZTToPlainText(ADoc));
    // For broken UTF-8 the output of U16 is no reference, so the comparison is skipped.
    if (AValidUtf8) {
        ASSERT_EQ(text.Text16(), U16(text.Text()));
    }
    int32_t last = -1;
    for (const TZTPos& p : ZTAllPositions(ADoc)) {
        const int32_t offset = text.OffsetOf(p);
        // Strictly greater means that no two positions share an offset.
        ASSERT_GT(offset, last) << p.Block << "/" << p.Cell << "/" << p.Offset;
        ASSERT_EQ(text.PosAt(offset), p) << p.Block << "/" << p.Cell << "/" << p.Offset;
        last = offset;
    }
    for (int32_t o = 0; o < text.Length(); ++o) {
        int32_t s = 0, e = 0;
        text.CharBounds(o, s, e);
        ASSERT_TRUE(s <= o && o < e) << o;
        int32_t s2 = 0, e2 = 0;
        // Asking again at the span's start must give the same span, so spans never partly overlap.
        text.CharBounds(s, s2, e2);
        ASSERT_EQ(s2, s);
        ASSERT_EQ(e2, e);
    }
}

class AccessTextRandom : public testing::TestWithParam<uint32_t> {};

TEST_P(AccessTextRandom, OffsetsAndPositionsMapBothWays) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    // Documents beyond what the reader gives may hold broken UTF-8.
    const bool normal = GetParam() % 2 == 0;
    ZTRandomDocument(rng, doc, {.MaxBlocks = 12, .ReaderNormal = normal});
    ExpectConsistent(doc, normal);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AccessTextRandom, testing::ValuesIn(ZTTestSeeds(200)));

// Changes merged since the last report give back the text as it was reported, and
// the stretch they name holds every difference.
class PendingChangeRandom : public testing::TestWithParam<uint32_t> {};

TEST_P(PendingChangeRandom, MergedChangesGiveBackTheReportedText) {
    TZTRandom rng(GetParam());
    std::u16string text = u"Ein Text, der sich ändert.";
    std::u16string reported = text;
    TZTPendingChange pending;
    // Each step replaces up to 6 units at a random place with up to 5 copies of one letter. The
    // change records the start, the removed text and the inserted length.
    for (int step = 0; step < 60; ++step) {
        const auto size = int32_t(text.size());
        const int32_t from = ZTUniform(rng, 0, size);
        const int32_t length = ZTUniform(rng, 0, std::min(size - from, 6));
        const std::u16string inserted(size_t(ZTUniform(rng, 0, 5)), char16_t(u'a' + step % 26));
        const TZTAccessChange change{from, text.substr(size_t(from), size_t(length)),
                                     int32_t(inserted.size())};
        text.replace(size_t(from), size_t(length), inserted);
        pending.Add(change, text);
        ASSERT_EQ(pending.Reported(text), reported) << "step " << step;
        const std::u16string_view now(text);
        // Text before From and text after the inserted stretch must equal the reported text's
        // prefix and its suffix after the removed stretch, so every difference lies inside the
        // named stretch.
        ASSERT_EQ(now.substr(0, size_t(pending.From())),
                  std::u16string_view(reported).substr(0, size_t(pending.From())));
        ASSERT_EQ(now.substr(size_t(pending.From() + pending.InsertedLength())),
                  std::u16string_view(reported).substr(size_t(pending.From()) +
                                                       pending.Removed().size()));
        // About one step in eight counts as a report, so merging starts again from the current
        // text.
        if (ZTUniform(rng, 0, 7) == 0) {
            pending.Clear();
            reported = text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PendingChangeRandom, testing::ValuesIn(ZTTestSeeds(200)));

TEST(AccessText, FixturesMapBothWays) {
    const char* fixtures[] = {
        "# Titel\n\nEin **fetter** Satz mit [Link](https://a.b) und ![Bild](x.png).\n",
        "- eins\n- zwei\n  - drei\n\n1. a\n2. b\n",
        "> Zitat  \nzweite Zeile\n>\n> weiter\n",
        "| A | B |\n|---|---|\n| 1 | 2 |\n| x |  |\n",
        "```\ncode 👍🏽\nzeile\n```\n\n---\n\n{{?Name*}} und {{datum}}\n",
        "",
        "a\n\n\n\nb",
    };
    for (const char* md : fixtures) {
        SCOPED_TRACE(md);
        TZTDocument doc;
        Parse(doc, md);
        ExpectConsistent(doc);
    }
}

TEST(AccessText, OutsideTheDocumentMapsToTheNextPosition) {
    TZTDocument doc;
    Parse(doc, "- eins\n- [zwei](https://a.b) x\n");
    const TZTAccessText text(doc);
    // The list markers and the link address appear in the flat text even though they are not
    // document positions.
    ASSERT_EQ(text.Text(), "- eins\n- zwei (https://a.b) x");
    EXPECT_EQ(text.PosAt(0), ZTPos(0, 0, 0));   // the marker
    EXPECT_EQ(text.PosAt(6), ZTPos(0, 0, 4));   // end of "eins"
    EXPECT_EQ(text.PosAt(7), ZTPos(1, 0, 0));   // the next marker
    EXPECT_EQ(text.PosAt(13), ZTPos(1, 0, 4));  // the blank before the address: end of the link
    EXPECT_EQ(text.PosAt(16), ZTPos(1, 0, 4));  // inside the address: where the text goes on
    EXPECT_EQ(text.PosAt(100), ZTPos(1, 0, 6)); // past the end
    EXPECT_EQ(text.OffsetOf(ZTPos(1, 0, 5)), 28);
}

TEST(AccessText, CharactersKeepClustersAndAtomsWhole) {
    TZTDocument doc;
    Parse(doc, "a👍🏽b 🇩🇪 {{?Ort*}}\n");
    const TZTAccessText text(doc);
    ASSERT_EQ(text.Text(), "a👍🏽b 🇩🇪 ________");
    struct TCase {
        int32_t Offset, Start, End;
    } cases[] = {{0, 0, 1},  {1, 1, 5},   {2, 1, 5},    {4, 1, 5},    {5, 5, 6},
                 {7, 7, 11}, {10, 7, 11}, {12, 12, 20}, {19, 12, 20}, {20, 20, 20}};
    for (const TCase& c : cases) {
        int32_t s = -1, e = -1;
        text.CharBounds(c.Offset, s, e);
        EXPECT_EQ(s, c.Start) << c.Offset;
        EXPECT_EQ(e, c.End) << c.Offset;
    }
    // Code point 2 is the modifier, which starts at unit 3. PosAt(5) lands on "b", code point 3.
    EXPECT_EQ(text.OffsetOf(ZTPos(0, 0, 2)), 3); // inside the cluster: code points still map
    EXPECT_EQ(text.PosAt(5), ZTPos(0, 0, 3));
}

TEST(AccessText, FormatsAndDescriptions) {
    TZTDocument doc;
    Parse(doc,
          "## Kopf\n\n**fett** *schräg* ~~weg~~ ++unter++ `code` [hier **da**](https://a.b)\n\n"
          "{{?Name*}} {{?Ort=Berlin}} {{datum}} ![Ein Baum](b.png) ![](c.png)\n\n```\nx\n```\n");
    const TZTAccessText text(doc);
    // Only "datum" resolves, so the gaps show their own values or none.
    const TZTFieldResolver resolver = [](const std::string& AName, std::string& AValue) {
        AValue = AName == "datum" ? "17.12.2026" : "";
        return AName == "datum";
    };
    auto at = [&](std::string_view AWord) {
        const size_t byte = text.Text().find(AWord);
        EXPECT_NE(byte, std::string::npos) << AWord;
        // The word's first byte offset in the UTF-8 text is turned into a UTF-16 offset by
        // converting the prefix. Only the first occurrence is used.
        return text.FormatAt(int32_t(U16(text.Text().substr(0, byte)).size()), resolver);
    };
    EXPECT_EQ(at("Kopf").HeadingLevel, 2);
    EXPECT_TRUE(at("fett").Styles.Has(misBold));
    EXPECT_FALSE(at("fett").Styles.Has(misItalic));
    EXPECT_TRUE(at("schräg").Styles.Has(misItalic));
    EXPECT_TRUE(at("weg").Styles.Has(misStrike));
    EXPECT_TRUE(at("unter").Styles.Has(misUnderline));
    EXPECT_TRUE(at("code").Styles.Has(misCode));
    EXPECT_EQ(at("hier").Url, "https://a.b");
    // The description joins the link's text across its bold part, so both words give the same
    // description.
    EXPECT_EQ(at("hier").Description, "hier da, Link");
    EXPECT_EQ(at("da").Description, "hier da, Link");
    EXPECT_TRUE(at("da").Styles.Has(misBold));
    EXPECT_FALSE(at("(https").Content);
    EXPECT_EQ(at("________").Description, "Lücke Name, Pflichtfeld, leer");
    EXPECT_EQ(at("Berlin").Description, "Lücke Ort, Berlin");
    EXPECT_EQ(at("{{datum}}").Description, "Feld datum, 17.12.2026");
    EXPECT_EQ(at("Ein Baum").Description, "Bild, Ein Baum");
    EXPECT_TRUE(at("x").CodeBlock);
    const TZTAccessFormat fett = at("fett");
    // Start and End are UTF-16 offsets into Text16 that bound the formatted stretch.
    EXPECT_EQ(text.Text16().substr(size_t(fett.Start), size_t(fett.End - fett.Start)), u"fett");
}

} // namespace
