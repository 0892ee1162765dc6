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

// AClipRect is a Qt rectangle, as a paint event gives it. Screen y = document y -
// AScrollY; AFlashBlock -1 means no flash range. AFontColor is
// the control's font colour (the normal text colour when the styles set none).
void ZTPaintLayout(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTStyles& AStyles,
                   const QFont& ABaseFont, TZTColor ABackColor, const QRect& AClipRect,
                   int32_t AScrollY, TZTImageCache* AImages, bool AHasSelection, TZTPos ASelStart,
                   TZTPos ASelEnd, TZTColor ASelColor, int32_t AFlashBlock, int32_t AFlashFrom,
                   int32_t AFlashTo, TZTColor AFlashColor, TZTColor AFontColor = clWindowText);
