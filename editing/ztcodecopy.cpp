/*
 * Drives the copy button of a code block. ZTCodeLineAt finds the non-blank lines and their
 * code-point ranges, ZTCodeCopyText prepares the whole code for the clipboard, and
 * TZTCodeCopySequence keeps the block and step of the last click, so that each Click copies the
 * next part and Label can name it.
 */
#include "editing/ztcodecopy.h"

#include "model/zttext.h"

namespace {

bool IsBlank(std::string_view ALine) {
    return ZTTrimSpaces(ALine).empty();
}

} // namespace

int32_t ZTCodeLineAt(std::string_view ACode, int32_t AIndex, TZTCodeLine& ALine) {
    ALine = TZTCodeLine{};
    int32_t count = 0;
    int64_t offset = 0;
    size_t start = 0;
    for (;;) {
        const size_t lf = ACode.find('\n', start);
        const std::string_view raw =
            ACode.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        const std::string_view line =
            !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
        // The pre-increment runs only for non-blank lines, so count starts at 1 and AIndex 0 never
        // matches: a call with 0 only counts.
        if (!IsBlank(line) && ++count == AIndex) {
            ALine.Text = std::string(line);
            ALine.From = int32_t(offset);
            ALine.To = int32_t(offset + ZTUTF8Length(line));
        }
        if (lf == std::string_view::npos) break;
        // Advances by the raw line, carriage return included, plus one for the line feed, so From
        // and To stay code-point offsets into ACode itself.
        offset += ZTUTF8Length(raw) + 1;
        start = lf + 1;
    }
    return count;
}

std::string ZTCodeCopyText(std::string_view ACode) {
    std::string plain;
    plain.reserve(ACode.size());
    for (const char c : ACode)
        if (c != '\r') plain += c;
    // Example: "a\r\nb\n" becomes "a\nb" here and "a\r\nb" below.
    if (!plain.empty() && plain.back() == '\n') plain.pop_back();
    std::string text;
    text.reserve(plain.size() + plain.size() / 16);
    for (const char c : plain) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

void TZTCodeCopySequence::Reset() {
    FStep = -1;
    FBlock = -1;
}

bool TZTCodeCopySequence::Click(int32_t ABlock, std::string_view ACode, TZTCodeCopy& ACopy) {
    TZTCodeLine line;
    const int32_t n = ZTCodeLineAt(ACode, 0, line);
    if (n == 0) return false;
    if (FBlock != ABlock) {
        FBlock = ABlock;
        FStep = -1;
    }
    ACopy.LineCount = n;
    // Also restarts when the code shrank under the step. With two lines the clicks go 0 (whole),
    // 1, 2, then FStep 2 >= 2 gives the whole code again.
    if (FStep < 0 || FStep >= n) {
        FStep = 0;
        ACopy.Line = 0;
        ACopy.Text = ZTCodeCopyText(ACode);
        ACopy.From = 0;
        ACopy.To = int32_t(ZTUTF8Length(ACode));
        return true;
    }
    ACopy.Line = ++FStep;
    ZTCodeLineAt(ACode, FStep, line);
    ACopy.Text = std::move(line.Text);
    ACopy.From = line.From;
    ACopy.To = line.To;
    return true;
}

std::string TZTCodeCopySequence::Label(int32_t ABlock, std::string_view ACode) const {
    if (FBlock != ABlock || FStep < 0) return {};
    if (FStep == 0) return "alles";
    TZTCodeLine line;
    // Counts the non-blank lines afresh on each call, so "k/n" follows the current code.
    return std::to_string(FStep) + "/" + std::to_string(ZTCodeLineAt(ACode, 0, line));
}
