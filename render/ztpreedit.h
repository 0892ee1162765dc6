#pragma once
// An input method's composition (preedit): text a person is still composing, shown
// where it will land and laid out like the text around it, but not part of the
// document until the input method commits it.
#include <cstdint>
#include <string>
#include <vector>

#include "model/ztpos.h"
#include "render/ztstyles.h"

enum TZTPreeditUnderline : uint8_t { mpuNone, mpuSolid, mpuDotted };

// How a stretch of the composition looks, as the input method asks (the clause being
// converted is often highlighted, the rest underlined).
struct TZTPreeditSpan {
    int32_t Start = 0; // code points into the composition
    int32_t Length = 0;
    TZTPreeditUnderline Underline = mpuSolid;
    TZTColor Fore = clDefault; // clDefault: the text's own colour
    TZTColor Back = clDefault; // clDefault: no background

    friend bool operator==(const TZTPreeditSpan&, const TZTPreeditSpan&) = default;
};

struct TZTPreedit {
    // The document position the composition stands at; Block < 0: there is none.
    TZTPos Pos{-1, 0, 0};
    // Inside a form gap being edited: the value index the composition stands at, and
    // Pos is the gap's chip; -1 in running text.
    int32_t ChipIndex = -1;
    std::string Text;
    std::vector<TZTPreeditSpan> Spans;
    // The composition's own caret, in code points, and whether it is drawn.
    int32_t Cursor = 0;
    bool CursorVisible = true;

    bool Active() const { return Pos.Block >= 0 && !Text.empty(); }
    friend bool operator==(const TZTPreedit&, const TZTPreedit&) = default;
};
