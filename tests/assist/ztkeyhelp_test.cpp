/*
 * Checks the key-help table through free functions. ZTKeyCount and ZTKeyInfo read entries by
 * index. ZTKeyRowCount and ZTKeyRowEntry map display rows onto those entries, with one header row
 * before each group's first entry. Indices outside the table give empty texts or -1.
 */
#include <gtest/gtest.h>

#include <set>

#include "assist/ztkeyhelp.h"

namespace {

TEST(KeyHelpTable, HoldsEveryEntryInTwelveGroups) {
    ASSERT_EQ(ZTKeyCount(), 68);
    // 68 entries plus one header for each of the 12 groups gives 80 display rows.
    EXPECT_EQ(ZTKeyRowCount(), 80) << "68 entries and 12 group headers";
    std::set<std::string> Groups;
    for (int32_t I = 0; I < ZTKeyCount(); ++I) {
        const TZTKeyInfo Info = ZTKeyInfo(I);
        EXPECT_FALSE(Info.Group.empty()) << I;
        EXPECT_FALSE(Info.Action.empty()) << I;
        Groups.insert(Info.Group);
    }
    EXPECT_EQ(Groups.size(), 12u) << "a group never comes back after another one";
    // One past the last entry and -1 both return an info whose texts are all empty.
    EXPECT_EQ(ZTKeyInfo(ZTKeyCount()).Group, "");
    EXPECT_EQ(ZTKeyInfo(-1).Action, "");
}

TEST(KeyHelpTable, EntriesAreTheDocumentedTexts) {
    const TZTKeyInfo First = ZTKeyInfo(0);
    EXPECT_EQ(First.Keys, "F1 oder Strg+#");
    EXPECT_EQ(First.Action, "diese Übersicht ein/aus");
    const TZTKeyInfo Bold = ZTKeyInfo(4);
    EXPECT_EQ(Bold.Group, "Zeichen");
    EXPECT_EQ(Bold.Typing, "**fett**") << "stored without Markdown escapes";
    const TZTKeyInfo Rule = ZTKeyInfo(17);
    EXPECT_EQ(Rule.Keys, "");
    EXPECT_EQ(Rule.Action, "Trennlinie");
    const TZTKeyInfo Last = ZTKeyInfo(67);
    EXPECT_EQ(Last.Group, "Emoticons");
    EXPECT_EQ(Last.Typing, ":smile: :thumbsup: …");
}

TEST(KeyHelpTable, DisplayRowsPutAHeaderBeforeEachGroup) {
    bool Header = false;
    EXPECT_EQ(ZTKeyRowEntry(0, Header), 0);
    EXPECT_TRUE(Header);
    EXPECT_EQ(ZTKeyRowEntry(1, Header), 0);
    EXPECT_FALSE(Header);
    // Rows 1 to 4 are entries 0 to 3, so the first group holds four entries. Row 5 is the next
    // group's header.
    EXPECT_EQ(ZTKeyRowEntry(4, Header), 3);
    EXPECT_FALSE(Header);
    // A header row reports the entry that opens its group and sets Header to true.
    EXPECT_EQ(ZTKeyRowEntry(5, Header), 4) << "the Zeichen header";
    EXPECT_TRUE(Header);
    EXPECT_EQ(ZTKeyRowEntry(79, Header), 67);
    EXPECT_FALSE(Header);
    EXPECT_EQ(ZTKeyRowEntry(80, Header), -1);
    EXPECT_EQ(ZTKeyRowEntry(-1, Header), -1);
    // Every entry appears exactly once as an entry row.
    std::set<int32_t> Seen;
    // Header rows repeat a group's first entry, so only rows with Header false are counted.
    for (int32_t Row = 0; Row < ZTKeyRowCount(); ++Row) {
        const int32_t Entry = ZTKeyRowEntry(Row, Header);
        if (!Header) {
            EXPECT_TRUE(Seen.insert(Entry).second) << Row;
        }
    }
    EXPECT_EQ(int32_t(Seen.size()), ZTKeyCount());
}

} // namespace
