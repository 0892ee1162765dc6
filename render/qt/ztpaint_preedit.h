#pragma once
// How composed text (an input method's preedit) looks: each stretch the input
// method describes drawn with its background, its text colour and its underline.
#include <cstdint>

#include "render/qt/ztcanvas.h"
#include "render/ztlayout.h"

class TZTEmojiSet;

// Where a piece of composed text goes on the screen.
struct TZTPreeditPlace {
    int32_t X = 0;
    int32_t LineTop = 0;
    int32_t LineHeight = 0;
    int32_t TextTop = 0;
    int32_t UnderlineY = 0;
};

// Draws the composed fragment AFragment (PreeditStart >= 0) of ALayout's composition
// in AFont, measured as the layout measured it; emoji as pictures of AEmoji when
// given, as the document's text shows them.
void ZTPaintPreedit(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTFragment& AFragment,
                    const TZTFont& AFont, const TZTPreeditPlace& APlace, TZTEmojiSet* AEmoji);
// An underline from X1 up to X2 in one of the composition's styles.
void ZTPreeditUnderline(TZTCanvas& ACanvas, int32_t X1, int32_t X2, int32_t AY,
                        TZTPreeditUnderline AStyle, TZTColor AColor);
