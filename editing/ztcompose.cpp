/*
 * Converts document positions, counted in code points, to the UTF-16 units an input method
 * expects. ZTUtf16Units gives each code point its unit width once, ZTStepUtf16 and ZTUtf16Between
 * walk that table, and ZTSurroundingText uses them to cut the caret's container around the caret.
 */
#include "editing/ztcompose.h"

#include <algorithm>

#include "editing/ztedcore.h"
#include "model/zttext.h"

TZTUtf16Units ZTUtf16Units(std::string_view AText) {
    TZTUtf16Units units;
    units.reserve(AText.size());
    for (int64_t p = 1; p <= int64_t(AText.size());) {
        int len = 1;
        units.push_back(ZTCodePointAt(AText, p, len) > 0xFFFF ? 2 : 1);
        // At least one byte per step, so the loop ends even when no length is reported.
        p += std::max(len, 1);
    }
    return units;
}

int32_t ZTStepUtf16(const TZTUtf16Units& AUnits, int32_t AOffset, int32_t ACount) {
    int32_t offset = std::clamp(AOffset, 0, int32_t(AUnits.size()));
    // Only one of the two loops runs, by the sign of ACount. Stepping 1 unit onto a two-unit
    // character leaves left at -1, so the whole character is taken.
    for (int64_t left = ACount; left > 0 && offset < int32_t(AUnits.size());)
        left -= AUnits[size_t(offset++)];
    for (int64_t left = -int64_t(ACount); left > 0 && offset > 0;) left -= AUnits[size_t(--offset)];
    return offset;
}

int32_t ZTUtf16Between(const TZTUtf16Units& AUnits, int32_t AFrom, int32_t ATo) {
    const int32_t n = int32_t(AUnits.size());
    const int32_t from = std::clamp(AFrom, 0, n);
    const int32_t to = std::clamp(ATo, from, n);
    int32_t units = 0;
    for (int32_t i = from; i < to; ++i) units += AUnits[size_t(i)];
    return units;
}

TZTSurroundingText ZTSurroundingText(const TZTEditCore& ACore, int32_t AMaxUnits) {
    const TZTPos caret = ACore.Caret();
    const TZTPos anchor = ACore.Anchor();
    const std::string text = ACore.ContainerText(caret);
    const TZTUtf16Units units = ZTUtf16Units(text);
    const int32_t n = int32_t(units.size());
    const int32_t at = std::clamp(caret.Offset, 0, n);
    int32_t from = 0;
    int32_t to = n;
    // Example: a 1000-unit ASCII container with AMaxUnits 100 and the caret at 500 gives from 450,
    // to 550 and Cursor 50.
    if (ZTUtf16Between(units, 0, n) > AMaxUnits) {
        from = ZTStepUtf16(units, at, -(AMaxUnits / 2));
        to = ZTStepUtf16(units, at, AMaxUnits / 2);
    }
    int32_t other = anchor.Offset;
    if (anchor.Block != caret.Block || anchor.Cell != caret.Cell)
        other = ComparePos(anchor, caret) < 0 ? from : to;
    other = std::clamp(other, from, to);
    TZTSurroundingText result;
    const int64_t begin = ZTUTF8Offset(text, from);
    result.Text = text.substr(size_t(begin), size_t(ZTUTF8Offset(text, to) - begin));
    result.Start = from;
    result.Cursor = ZTUtf16Between(units, from, at);
    result.Anchor = ZTUtf16Between(units, from, other);
    return result;
}
