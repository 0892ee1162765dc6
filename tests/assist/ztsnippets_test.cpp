/*
 * Exercises TZTSnippets. ExpandAt replaces {placeholders} using a given time, and Expand takes
 * that time from Clock. The tests also cover handler order and tidying when a value is empty.
 * TZTSnippetItem setters report to the owning collection through OnChange, with BeginUpdate and
 * EndUpdate merging those reports. Add replaces an item whose shortcut matches, Filter ranks its
 * hits, and ZTSnippetHardBreaks prepares text for insertion.
 */
#include <gtest/gtest.h>

#include "assist/ztsnippets.h"

namespace {

std::tm At(int AHour, int AMinute, int ADay = 5, int AMonth = 3, int AYear = 2025) {
    std::tm t{};
    t.tm_year = AYear - 1900;
    t.tm_mon = AMonth - 1;
    t.tm_mday = ADay;
    t.tm_hour = AHour;
    t.tm_min = AMinute;
    // Seconds are fixed at 42 so that the "ss" pattern has a known value.
    t.tm_sec = 42;
    return t;
}

std::vector<std::string> Shortcuts(const std::vector<TZTSnippetItem*>& AItems) {
    std::vector<std::string> names;
    for (const TZTSnippetItem* item : AItems) names.push_back(item->Kuerzel());
    return names;
}

} // namespace

// The cut-offs are: before 10:00 "Morgen", from 10:00 to 17:59 "Tag", and from 18:00 on "Abend".
TEST(SnippetExpand, GreetingFollowsTheHour) {
    TZTSnippets s;
    s.SetPartnerName("Max");
    EXPECT_EQ(s.ExpandAt("{gruss} {name},", At(9, 59)), "Guten Morgen Max,");
    EXPECT_EQ(s.ExpandAt("{gruss} {name},", At(10, 0)), "Guten Tag Max,");
    EXPECT_EQ(s.ExpandAt("{gruss} {name},", At(17, 59)), "Guten Tag Max,");
    EXPECT_EQ(s.ExpandAt("{gruss} {name},", At(18, 0)), "Guten Abend Max,");
    EXPECT_EQ(s.ExpandAt("{gruss}", At(0, 0)), "Guten Morgen");
    EXPECT_EQ(s.ExpandAt("{gruss}", At(23, 59)), "Guten Abend");
}

TEST(SnippetExpand, ExpandUsesTheInjectedClock) {
    TZTSnippets s;
    // Expand calls Clock for the time, so swapping the lambda changes the result.
    s.Clock = [] { return At(18, 30, 24, 12, 2024); };
    EXPECT_EQ(s.Expand("{gruss}, {datum} {uhrzeit}"), "Guten Abend, 24.12.2024 18:30");
    s.Clock = [] { return At(9, 7); };
    EXPECT_EQ(s.Expand("{datum} {uhrzeit}"), "05.03.2025 09:07");
}

TEST(SnippetExpand, DateAndTimePatterns) {
    TZTSnippets s;
    s.SetDateFormat("yyyy-mm-dd");
    // In the time pattern, "h" is the hour without padding, "nn" the minutes, "ss" the seconds,
    // and text in single quotes is literal.
    s.SetTimeFormat("h.nn 'Uhr' ss");
    EXPECT_EQ(s.ExpandAt("{datum} / {uhrzeit}", At(9, 7)), "2025-03-05 / 9.07 Uhr 42");
    EXPECT_EQ(ZTFormatSnippetDate("d.m.yy", At(9, 7)), "5.3.25");
    // Upper-case pattern letters work the same as lower-case ones.
    EXPECT_EQ(ZTFormatSnippetDate("DD.MM.YYYY", At(9, 7)), "05.03.2025");
    // Text in double quotes also stays literal, so only the second hh becomes 09.
    EXPECT_EQ(ZTFormatSnippetDate("\"hh\" hh", At(9, 7)), "hh 09");
}

// Once any placeholder expands to empty, the whole result is tidied. Runs of spaces shrink to one,
// and spaces before punctuation are dropped.
TEST(SnippetExpand, EmptyValueTidiesTheWholeText) {
    TZTSnippets s;
    EXPECT_EQ(s.ExpandAt("Hallo {name}, wie geht es?", At(12, 0)), "Hallo, wie geht es?");
    EXPECT_EQ(s.ExpandAt("Danke {name}!", At(12, 0)), "Danke!");
    // The two leading spaces shrink to one, and the space before "." disappears.
    EXPECT_EQ(s.ExpandAt("{name}  eingerückt .", At(12, 0)), " eingerückt.");
    EXPECT_EQ(s.ExpandAt("a   {ich}   b ?", At(12, 0)), "a b?");
    s.SetPartnerName("Max");
    // With a value nothing is tidied.
    EXPECT_EQ(s.ExpandAt("Hallo {name} ,  wie ?", At(12, 0)), "Hallo Max ,  wie ?");
}

TEST(SnippetExpand, BuiltInValuesAreEscapedHandlerValuesAreNot) {
    TZTSnippets s;
    s.SetPartnerName("A_B*");
    s.SetOwnName("#1 [x]");
    // Built-in values get backslash escapes so that Markdown reads them as text.
    EXPECT_EQ(s.ExpandAt("{name} {ich}", At(12, 0)), "A\\_B\\* \\#1 \\[x\\]");
    s.OnExpandPlaceholder = [](void*, std::string_view AName, std::string& AValue, bool& AHandled) {
        if (AName == "firma") {
            AValue = "**ACME_AG**";
            AHandled = true;
        }
    };
    // A value supplied by a handler is inserted as it is, without escapes.
    EXPECT_EQ(s.ExpandAt("{firma}", At(12, 0)), "**ACME_AG**");
    EXPECT_EQ(ZTEscapeSnippetValue("#*<>[\\]_`|~ok"), "\\#\\*\\<\\>\\[\\\\\\]\\_\\`\\|\\~ok");
}

TEST(SnippetExpand, HandlersAreAskedInOrder) {
    TZTSnippets s;
    s.SetPartnerName("Max");
    std::vector<std::string> calls;
    void* seenSender = nullptr;
    s.OnExpandPlaceholder = [&](void* ASender, std::string_view AName, std::string& AValue,
                                bool& AHandled) {
        calls.push_back("own:" + std::string(AName));
        seenSender = ASender;
        if (AName == "Name") {
            AValue = "vom Ereignis";
            AHandled = true;
        }
    };
    int host = 0;
    const TZTExpandPlaceholderEvent extra = [&](void* ASender, std::string_view AName,
                                                std::string& AValue, bool& AHandled) {
        calls.push_back("extra:" + std::string(AName));
        EXPECT_EQ(ASender, &host);
        if (AName == "x") {
            AValue = "";
            AHandled = true;
        }
    };
    // For each name the extra handler is asked first, with the host as sender, and then
    // OnExpandPlaceholder with &s as sender. A handled name stops the asking, so x never reaches
    // OnExpandPlaceholder. An empty value still counts as handled. Names no handler takes fall
    // back to the built-ins.
    EXPECT_EQ(s.ExpandAt("{x} {Name} {name}", At(12, 0), extra, &host), " vom Ereignis Max");
    EXPECT_EQ(calls, (std::vector<std::string>{"extra:x", "extra:Name", "own:Name", "extra:name",
                                               "own:name"}));
    EXPECT_EQ(seenSender, &s);
}

TEST(SnippetExpand, WhatStaysText) {
    TZTSnippets s;
    s.SetPartnerName("Max");
    struct Case {
        std::string In, Out;
    };
    const std::string name32(32, 'a'), name33(33, 'a');
    // Names ignore case, must not contain spaces and may be at most 32 characters long. A
    // double-brace field stays text, while a single extra brace is kept in front of an expanded
    // placeholder, as in "{{name}" giving "{Max".
    const Case cases[] = {
        {"{Name} {NAME}", "Max Max"},
        {"{unbekannt}", "{unbekannt}"},
        {"{ name }", "{ name }"},
        {"{}", "{}"},
        {"{" + name33 + "}", "{" + name33 + "}"},
        {"{" + name32 + "}", "{" + name32 + "}"}, // 32 characters: a placeholder, unknown
        {"{{datum}}", "{{datum}}"},
        {"{{?Ort*=a\\}b}}", "{{?Ort*=a\\}b}}"},
        {"{{name}", "{Max"},
        {"{{name}} {name}", "{{name}} Max"},
        {"{{ {{ {{name}", "{{ {{ {Max"},
        {"{name", "{name"},
        {"x{", "x{"},
        {"ä{name}ö", "äMaxö"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.ExpandAt(c.In, At(12, 0)), c.Out) << c.In;
}

TEST(SnippetExpand, ThirtyTwoCharacterNamesReachTheHandler) {
    TZTSnippets s;
    const std::string name32(32, 'b');
    s.OnExpandPlaceholder = [&](void*, std::string_view AName, std::string& AValue,
                                bool& AHandled) {
        AValue = "<" + std::string(AName) + ">";
        AHandled = true;
    };
    // A 32-character name reaches the handler, but a 33-character one leaves the braces as text.
    EXPECT_EQ(s.ExpandAt("{" + name32 + "}", At(12, 0)), "<" + name32 + ">");
    EXPECT_EQ(s.ExpandAt("{" + name32 + "b}", At(12, 0)), "{" + name32 + "b}");
}

TEST(SnippetExpand, ManyUnclosedDoubleBracesStayText) {
    TZTSnippets s;
    std::string text;
    // 200,000 unclosed "{{" openings, 600,000 bytes in all, must come back unchanged.
    for (int i = 0; i < 200000; ++i) text += "{{\\";
    EXPECT_EQ(s.ExpandAt(text, At(12, 0)), text);
}

TEST(SnippetItems, ShortcutCleaningAndChanges) {
    TZTSnippets s;
    int changes = 0;
    // Add reports once. SetKuerzel reports on every call and strips whitespace, "=", "|",
    // backslashes and control characters. SetTitel and SetMarkdown report only on a real change,
    // which brings the count to 6.
    s.OnChange = [&](TZTSnippets* ASender) {
        EXPECT_EQ(ASender, &s);
        ++changes;
    };
    TZTSnippetItem& item = s.Items().Add();
    EXPECT_EQ(changes, 1);
    item.SetKuerzel(" a=b|c ");
    EXPECT_EQ(item.Kuerzel(), "abc");
    EXPECT_EQ(changes, 2);
    item.SetKuerzel("abc"); // reported even when unchanged
    EXPECT_EQ(changes, 3);
    item.SetKuerzel("\t x\\y\r\nz\x01 ");
    EXPECT_EQ(item.Kuerzel(), "xyz");
    item.SetTitel("T");
    item.SetTitel("T");
    item.SetMarkdown("M");
    item.SetMarkdown("M");
    EXPECT_EQ(changes, 6);
    TZTSnippetItem other;
    other.SetKuerzel("b");
    // An item outside any collection has no owner, so Assign reports nothing. Assigning into the
    // owned item reports once.
    other.Assign(item);
    EXPECT_EQ(other.Kuerzel(), "xyz");
    EXPECT_EQ(changes, 6); // not in the collection: nobody to tell
    item.Assign(other);
    EXPECT_EQ(changes, 7);
}

TEST(SnippetItems, AssignCopiesWithoutCleaning) {
    TZTSnippets s;
    TZTSnippetItem& a = s.Items().Add();
    TZTSnippetCollection source;
    TZTSnippetItem& raw = source.Add();
    raw.SetKuerzel("plain");
    raw.SetTitel("Titel");
    raw.SetMarkdown("Text");
    // Assign copies all three fields exactly as they are. DisplayName gives the shortcut, or the
    // class name when the shortcut is empty.
    a.Assign(raw);
    EXPECT_EQ(a.Kuerzel(), "plain");
    EXPECT_EQ(a.Titel(), "Titel");
    EXPECT_EQ(a.Markdown(), "Text");
    EXPECT_EQ(a.DisplayName(), "plain");
    EXPECT_EQ(TZTSnippetItem().DisplayName(), "TZTSnippetItem");
}

TEST(SnippetItems, UpdateBracketReportsOneChange) {
    TZTSnippets s;
    int changes = 0;
    s.OnChange = [&](TZTSnippets*) { ++changes; };
    // Update brackets nest. Only the outermost EndUpdate reports, once for all changes, and an
    // extra EndUpdate is ignored.
    s.BeginUpdate();
    s.BeginUpdate();
    s.Add("a", "x");
    s.Add("b", "y", "T");
    EXPECT_TRUE(s.IsUpdating());
    s.EndUpdate();
    EXPECT_EQ(changes, 0);
    s.EndUpdate();
    EXPECT_FALSE(s.IsUpdating());
    EXPECT_EQ(changes, 1);
    s.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(changes, 1);

    TZTSnippets copy;
    int copyChanges = 0;
    copy.OnChange = [&](TZTSnippets*) { ++copyChanges; };
    // SetItems copies every item and reports a single change.
    copy.SetItems(s.Items());
    EXPECT_EQ(copyChanges, 1);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items().Items(1).Titel(), "T");
}

TEST(SnippetItems, DestroyingReportsNothing) {
    int changes = 0;
    {
        TZTSnippets s;
        s.Add("a", "x");
        s.OnChange = [&](TZTSnippets*) { ++changes; };
    }
    EXPECT_EQ(changes, 0);
}

TEST(SnippetItems, DisplayTitle) {
    TZTSnippets s;
    // Without a title, the display title is the first line with its ends trimmed. A line over 60
    // code points is cut to 59 plus "…", while exactly 60 stays whole.
    EXPECT_EQ(s.Add("a", "Hallo\nWelt").DisplayTitle(), "Hallo");
    EXPECT_EQ(s.Add("b", "  \tHallo \r\nWelt").DisplayTitle(), "Hallo");
    EXPECT_EQ(s.Add("c", "Text", "Titel").DisplayTitle(), "Titel");
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "ä";
    std::string fiftyNine;
    for (int i = 0; i < 59; ++i) fiftyNine += "ä";
    EXPECT_EQ(s.Add("d", seventy + "\nmore").DisplayTitle(), fiftyNine + "\u2026");
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "x";
    EXPECT_EQ(s.Add("e", sixty).DisplayTitle(), sixty);
}

TEST(SnippetStore, AddReplacesAnExistingShortcut) {
    TZTSnippets s;
    s.Add("mfg", "Mit freundlichen Grüßen", "Gruß");
    // The match is case-insensitive. The existing item is reused in place with the trimmed new
    // shortcut, and its title is cleared because none was passed.
    TZTSnippetItem& again = s.Add(" MFG ", "Viele Grüße");
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(&again, &s.Items().Items(0));
    EXPECT_EQ(again.Kuerzel(), "MFG");
    EXPECT_EQ(again.Markdown(), "Viele Grüße");
    EXPECT_EQ(again.Titel(), "");
    s.Add("Ärger", "x");
    // Case folding covers umlauts too, so Ä and ä match.
    EXPECT_EQ(s.IndexOf("ärger"), 1);
    EXPECT_EQ(s.IndexOf("ÄRGER"), 1);
    EXPECT_EQ(s.IndexOf("nix"), -1);
    EXPECT_EQ(s.Find("nix"), nullptr);
    EXPECT_EQ(s.Find("mfg"), &s.Items().Items(0));
}

TEST(SnippetStore, FilterRanksShortcutsTitlesAndText) {
    TZTSnippets s;
    s.Add("abr", "eins");
    s.Add("brief", "zwei");
    s.Add("x", "drei", "Brot");
    s.Add("y", "Brombeere");
    // The query is trimmed and ignores case. Shortcuts starting with it come first, then shortcuts
    // containing it, then titles. Only with true is the body text searched, so "Brombeere" appears
    // only then. An empty query keeps the original order.
    EXPECT_EQ(Shortcuts(s.Filter("br", false)), (std::vector<std::string>{"brief", "abr", "x"}));
    EXPECT_EQ(Shortcuts(s.Filter(" BR ", true)),
              (std::vector<std::string>{"brief", "abr", "x", "y"}));
    EXPECT_EQ(Shortcuts(s.Filter("", false)), (std::vector<std::string>{"abr", "brief", "x", "y"}));
    EXPECT_EQ(Shortcuts(s.Filter("beere", false)), std::vector<std::string>{});
    EXPECT_EQ(Shortcuts(s.Filter("beere", true)), std::vector<std::string>{"y"});
}

TEST(SnippetHardBreaks, ParagraphLinesGetABackslash) {
    struct Case {
        std::string In, Out;
    };
    // Lines end in CRLF. A backslash goes before a break between two plain lines. No backslash
    // follows a line ending in a backslash or two spaces, and none is added before a blank line,
    // list item ("1." or "12)" followed by a space), heading, quote, fence line or table row.
    // Trailing blank lines are dropped.
    const Case cases[] = {
        {"Hallo Max,\nwie geht es?", "Hallo Max,\\\r\nwie geht es?"},
        {"ohne Umbruch", "ohne Umbruch"},
        {"a\r\nb\rc", "a\\\r\nb\\\r\nc"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\n- x", "a\r\n- x"},
        {"a\n1. x", "a\r\n1. x"},
        {"a\n12) x", "a\r\n12) x"},
        {"a\n1.x", "a\\\r\n1.x"},
        {"# Titel\nText", "# Titel\r\nText"},
        {"a\n> b", "a\r\n> b"},
        {"a\\\nb", "a\\\r\nb"},
        {"a  \nb", "a  \r\nb"},
        {"a\nb\n\n", "a\\\r\nb"},
        {"```\ncode\nmore\n```", "```\r\ncode\\\r\nmore\r\n```"},
        {"| a |\n| b |", "| a |\r\n| b |"},
    };
    for (const Case& c : cases) EXPECT_EQ(ZTSnippetHardBreaks(c.In), c.Out) << c.In;
}

// A host that clears the clock gets the local time instead of an exception.
TEST(Snippets, ExpandWithoutClockUsesTheLocalTime) {
    TZTSnippets s;
    // With Clock cleared, Expand must still produce a date.
    s.Clock = nullptr;
    const std::string date = s.Expand("{datum}");
    EXPECT_FALSE(date.empty());
    EXPECT_NE(date, "{datum}");
}
