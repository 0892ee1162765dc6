#pragma once
// The copy button of a code block: the first click copies the whole code, each
// further click the next non-blank line (so that commands paste one at a time into
// a terminal), and after the last line the whole code again.
#include <cstdint>
#include <string>
#include <string_view>

// One line of a code block: its text without the line break, leading and trailing
// blanks kept, and its code-point range within the code.
struct TZTCodeLine {
    std::string Text;
    int32_t From = 0;
    int32_t To = 0;
};

// The number of non-blank lines of ACode; for AIndex >= 1 also that line (left
// empty when there are fewer lines). A carriage return before a line feed is no
// part of the line.
int32_t ZTCodeLineAt(std::string_view ACode, int32_t AIndex, TZTCodeLine& ALine);
// The whole code for the clipboard: carriage returns and one final line feed
// removed, the other line feeds as CR LF.
std::string ZTCodeCopyText(std::string_view ACode);

// What one click copied: Line 0 is the whole code, k >= 1 the k-th non-blank line.
struct TZTCodeCopy {
    std::string Text;
    int32_t Line = 0;
    int32_t LineCount = 0;
    int32_t From = 0; // the copied code-point range, for the highlight
    int32_t To = 0;
};

class TZTCodeCopySequence {
public:
    // -1 before the first click, 0 after the whole code, k after line k.
    int32_t Step() const { return FStep; }
    int32_t Block() const { return FBlock; }
    void Reset();
    // One click on the button of block ABlock, whose code is ACode. False (and
    // nothing changes) when the code has no non-blank line.
    bool Click(int32_t ABlock, std::string_view ACode, TZTCodeCopy& ACopy);
    // "alles" after the whole code was copied, "k/n" after line k; empty for
    // another block or before the first click.
    std::string Label(int32_t ABlock, std::string_view ACode) const;

private:
    int32_t FStep = -1;
    int32_t FBlock = -1;
};
