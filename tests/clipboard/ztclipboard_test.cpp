// The clipboard layer over a fake platform: line ends, retries, the private flavour.
#include <gtest/gtest.h>

#include "clipboard/ztclipboard.h"
#include "support/ztfakeclipboard.h"

// With Crlf set, every kind of line end in the text flavour becomes CRLF: "a\nb\r\nc\rd" turns
// into "a\r\nb\r\nc\r\nd". The HTML flavour is stored as given.
TEST(Clipboard, PlainTextGetsThePlatformsLineEnds) {
    TZTFakeClipboard fake;
    fake.Crlf = true;
    EXPECT_TRUE(ZTClipboardPut("<b>x</b>", "a\nb\r\nc\rd", "**x**"));
    EXPECT_EQ(fake.Content[cmClipboard].Text, "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(fake.Content[cmClipboard].Html, "<b>x</b>");
    // With Crlf off, CRLF becomes a lone LF. Putting text alone leaves the Markdown flavour empty.
    fake.Crlf = false;
    EXPECT_TRUE(ZTClipboardPutText("a\r\nb"));
    EXPECT_EQ(fake.Content[cmClipboard].Text, "a\nb");
    EXPECT_EQ(fake.Content[cmClipboard].Markdown, "");
}

// Two busy writes then success gives three writes. A pause follows each busy one, first 25 then
// 50.
TEST(Clipboard, BusyClipboardIsTriedFiveTimes) {
    TZTFakeClipboard fake;
    fake.BusyWrites = 2;
    EXPECT_TRUE(ZTClipboardPutText("x"));
    EXPECT_EQ(fake.Writes, 3);
    EXPECT_EQ(fake.Paused, 25 + 50);
    fake.BusyWrites = 10;
    fake.Writes = 0;
    // Ten busy writes outlast the attempts, so the put fails after exactly five writes.
    EXPECT_FALSE(ZTClipboardPutText("x"));
    EXPECT_EQ(fake.Writes, 5);
    // Nothing to check for an empty text: one attempt.
    fake.Writes = 0;
    EXPECT_TRUE(ZTClipboardPut("", "", "md"));
    EXPECT_EQ(fake.Writes, 1);
}

TEST(Clipboard, ReadsTheFlavours) {
    TZTFakeClipboard fake;
    std::string s;
    EXPECT_FALSE(ZTClipboardCanPaste());
    EXPECT_FALSE(ZTClipboardGetText(s));
    fake.Content[cmClipboard] = {"<p>h</p>", "t", std::string("md\0\0", 4)};
    EXPECT_TRUE(ZTClipboardCanPaste());
    EXPECT_TRUE(ZTClipboardGetMarkdown(s));
    EXPECT_EQ(s, "md");
    EXPECT_TRUE(ZTClipboardGetHtml(s));
    EXPECT_EQ(s, "<p>h</p>");
    EXPECT_TRUE(ZTClipboardGetText(s));
    EXPECT_EQ(s, "t");
    fake.Content[cmClipboard].Markdown = std::string(3, '\0');
    EXPECT_FALSE(ZTClipboardGetMarkdown(s));
}

TEST(Clipboard, SelectionOnlyWhereTheSystemHasOne) {
    TZTFakeClipboard fake;
    std::string s;
    // The selection is a slot of its own: putting to it leaves the clipboard's text empty.
    EXPECT_TRUE(ZTSelectionPutText("sel"));
    EXPECT_TRUE(ZTSelectionGetText(s));
    EXPECT_EQ(s, "sel");
    EXPECT_EQ(fake.Content[cmClipboard].Text, "");
    fake.SelectionMode = false;
    EXPECT_FALSE(ZTSelectionPutText("x"));
    EXPECT_FALSE(ZTSelectionGetText(s));
}

TEST(Clipboard, WithoutAPlatformNothingHappens) {
    // Without a fake platform every call fails, and GetText clears s from "x" to "".
    std::string s = "x";
    EXPECT_FALSE(ZTClipboardPutText("a"));
    EXPECT_FALSE(ZTClipboardGetText(s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(ZTClipboardCanPaste());
}
