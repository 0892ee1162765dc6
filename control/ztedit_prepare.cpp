// Paging through a long document shows a screen of text the view has never shown: its
// blocks are laid out again (far layouts are dropped), its texts shaped, its glyphs
// rasterized, its spelling waves placed. Done on the key press, that is most of the
// step; done while the event loop waits for the next press (a held key repeats every
// 30-40 ms), the press only draws. So once the view has moved, the screen beyond it in
// the same direction is painted while idle, through the same code as a real paint, into
// a one-pixel image: the caches keep what it computed, the pixels go nowhere.
#include <QPainter>
#include <QTimer>

#include "control/ztedit.h"
#include "control/ztspelling.h"
#include "render/qt/ztcanvas.h"
#include "render/qt/ztcanvasmetrics.h"
#include "render/qt/ztpaint.h"

void TZTEdit::ViewPainted() {
    if (FScrollY == FPaintedScrollY) return;
    FTravel = FScrollY > FPaintedScrollY ? 1 : -1;
    FPaintedScrollY = FScrollY;
    if (!FPrepareTimer) {
        FPrepareTimer = new QTimer(this);
        FPrepareTimer->setSingleShot(true);
        FPrepareTimer->setInterval(0);
        connect(FPrepareTimer, &QTimer::timeout, this, [this] { PrepareNextScreen(); });
    }
    FPrepareTimer->start();
}

void TZTEdit::PrepareNextScreen() {
    // A layout still being built in the background owns the idle time; a changed one is
    // built by the next paint.
    if (!isVisible() || !FLayoutValid || FRangePending || !FLayout.Complete() ||
        FBackBuffer.isNull())
        return;
    const int32_t Target = std::clamp(FScrollY + FTravel * ClientHeight(), 0, MaxScroll());
    if (Target == FScrollY) return;
    // The back buffer's resolution, so that fonts, glyph runs and rasterized glyphs are
    // the ones the real paint looks up.
    QImage Scratch(1, 1, FBackBuffer.format());
    Scratch.setDotsPerMeterX(FBackBuffer.dotsPerMeterX());
    Scratch.setDotsPerMeterY(FBackBuffer.dotsPerMeterY());
    Scratch.setDevicePixelRatio(FBackBuffer.devicePixelRatio());
    QPainter Painter(&Scratch);
    const QRect View(0, 0, ClientWidth(), ClientHeight());
    TZTCanvas Canvas(Painter, &FMetrics->Glyphs());
    ZTPaintLayout(Canvas, FLayout, FStyles, LayoutPaintOptions(View, Target));
    // The waves take the view's scroll position: the same screen, as a clip below or above.
    FSpelling->Paint(Painter, View.translated(0, Target - FScrollY));
}
