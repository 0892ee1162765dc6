#pragma once
// Paints the part of a laid-out document that lies in a clip rectangle: block
// decorations, flash range and selection, then text, images and chips.
#include <QFont>
#include <QRect>
#include <cstdint>

#include "model/ztpos.h"
#include "render/qt/ztcanvas.h"
#include "render/ztlayout.h"

class TZTImageCache;

// What to paint besides the laid-out document itself.
struct TZTPaintOptions {
    // The control's font; text sizes and families follow it.
    QFont BaseFont;
    TZTColor BackColor = clWindow;
    // The control's font colour (the normal text colour when the styles set none).
    TZTColor FontColor = clWindowText;
    // A Qt rectangle, as a paint event gives it.
    QRect Clip;
    // Screen y = document y - ScrollY.
    int32_t ScrollY = 0;
    TZTImageCache* Images = nullptr;
    bool HasSelection = false;
    TZTPos SelStart{};
    TZTPos SelEnd{};
    TZTColor SelColor = 0;
    // The flash range FlashFrom…FlashTo in block FlashBlock; -1: none.
    int32_t FlashBlock = -1;
    int32_t FlashFrom = 0;
    int32_t FlashTo = 0;
    TZTColor FlashColor = 0;
};

void ZTPaintLayout(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTStyles& AStyles,
                   const TZTPaintOptions& AOptions);
