#pragma once
// Tables of reader cases in tests/data. A case is a line "in: <markdown>" (the
// alignment attribute enabled) or "plain: <markdown>" (disabled), followed by the
// expected model dump, one line per block ("(empty)" for no blocks); a blank line
// ends it. In the input ⏎ stands for a line feed, ⇥ for a tab, ␠ for a space
// (to make trailing spaces visible), ␀ for a NUL byte and ␁ for U+0001. Lines starting with
// "//" are comments. "foreign: <markdown>" reads with the alignment attribute and
// the constructs of Markdown written elsewhere.
#include <string>
#include <string_view>
#include <vector>

struct TZTCase {
    std::string File;
    int Line = 0;
    bool Align = true;
    std::string Input;
    std::string Expected; // dump lines, each ended by a line feed
    bool Foreign = false;
};

// Replaces ⏎, ⇥, ␠, ␀ and ␁ by the characters they stand for.
std::string ZTDecodeCaseText(std::string_view AText);
// All cases of a file in ZT_TEST_DATA; a malformed file yields a failing case.
std::vector<TZTCase> ZTReadCaseTable(const std::string& AFileName);
