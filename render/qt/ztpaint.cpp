/*
 * Paints the laid-out blocks that fall inside a clip rectangle. ZTPaintLayout copies the options
 * into a TPainter, and Paint fills the clip with the background and walks the blocks from the one
 * at the clip's top. Each block is drawn in layers: decorations, marker, table grid, flash and
 * selection, then its containers line by line and fragment by fragment. DrawHighlights leaves the
 * block's selection rectangles in FSelRects, and DrawText and DrawChip read them afterwards, so
 * highlights must be drawn before the containers of the same block.
 */
#include "render/qt/ztpaint.h"

#include <algorithm>

#include "render/qt/ztimagecache.h"
#include "render/qt/ztpaint_preedit.h"
#include "render/ztemoji.h"

namespace {

// Chip accents: fields use FieldAccent and gaps GapAccent; RequiredGapBorder frames a required gap
// that is still unfilled.
constexpr TZTColor FieldAccent = 0xB6752E;
constexpr TZTColor GapAccent = 0x008CD6;
constexpr TZTColor RequiredGapBorder = 0x2828C8;

// The edges are passed as left, top, right, bottom, as ZTToolkitRect takes them.
QRect ToolkitRect(const TZTRect& R) {
    return ZTToolkitRect(R.Left, R.Top, R.Right, R.Bottom);
}

// Draws one paint call: block decorations, flash range and selection, then content.
class TPainter {
public:
    TPainter(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTStyles& AStyles,
             const TZTFont& ABaseFont)
        : Canvas(ACanvas), Layout(ALayout), Styles(AStyles), BaseFont(ABaseFont) {}

    TZTCanvas& Canvas;
    const TZTLayout& Layout;
    const TZTStyles& Styles;
    TZTFont BaseFont;
    // Back and Text are RGB colours that ZTPaintLayout converts from the options; most effective
    // style colours are derived from this pair.
    TZTColor Back = 0;
    TZTColor Text = 0;
    int32_t ScrollY = 0;
    TZTImageCache* Images = nullptr;
    QRect Clip;
    bool HasSelection = false;
    TZTPos SelStart;
    TZTPos SelEnd;
    TZTColor SelColor = 0;
    // -1 means no flash; otherwise FlashFrom…FlashTo are offsets inside that block, drawn only
    // when FlashFrom < FlashTo.
    int32_t FlashBlock = -1;
    int32_t FlashFrom = 0;
    int32_t FlashTo = 0;
    TZTColor FlashColor = 0;

    void Paint();

private:
    int32_t ClipTop() const { return Clip.top(); }
    int32_t ClipBottom() const { return Clip.top() + Clip.height(); } // excluded
    int32_t Margin() const { return Layout.Params().Margin; }
    TZTFont FontOf(const TZTFontSpec& ASpec) const;
    int32_t AscentOf(const TZTFontSpec& ASpec) const;
    int32_t DescentOf(const TZTFontSpec& ASpec) const;

    void DrawBlock(int32_t AIndex, const TZTBlockLayout& B, int32_t T);
    void DrawDecorations(const TZTBlockLayout& B, int32_t T);
    void DrawMarker(const TZTBlockLayout& B, int32_t T);
    void DrawTableGrid(const TZTBlockLayout& B, int32_t T);
    void DrawHighlights(int32_t AIndex);
    void DrawContainer(const TZTContainer& C, int32_t T);
    void DrawText(const TZTFragment& F, int32_t X, int32_t ALineTop, int32_t ALineHeight,
                  int32_t ABaseline);
    void DrawImage(const TZTFragment& F, int32_t X, int32_t ABaseline);
    void DrawChip(const TZTFragment& F, int32_t X, int32_t ABaseline);
    // The middle of the screen point's column span lies in the block's selection.
    bool InSelection(int32_t AX, int32_t AWidth, int32_t AY) const;

    TZTRectArray FSelRects; // screen rectangles of the selection in the current block
};

TZTFont TPainter::FontOf(const TZTFontSpec& ASpec) const {
    TZTFont font;
    Styles.ApplyFont(font, ASpec, BaseFont);
    return font;
}

int32_t TPainter::AscentOf(const TZTFontSpec& ASpec) const {
    // The layout's own metrics are preferred when it has them, so painted baselines match the
    // measured layout; otherwise the font is measured on the painter's device.
    if (Layout.Metrics()) return Layout.Metrics()->Ascent(ASpec);
    return ZTTextAscent(ZTQFont(FontOf(ASpec)), Canvas.Painter().device());
}

int32_t TPainter::DescentOf(const TZTFontSpec& ASpec) const {
    if (Layout.Metrics()) return Layout.Metrics()->Descent(ASpec);
    const QFont font = ZTQFont(FontOf(ASpec));
    const QPaintDevice* device = Canvas.Painter().device();
    // The descent is the text height minus the ascent.
    return ZTTextHeight(font, device) - ZTTextAscent(font, device);
}

void TPainter::Paint() {
    // The whole clip gets the background first; blocks only draw on top of it.
    Canvas.FillRect(
        ZTToolkitRect(Clip.left(), Clip.top(), Clip.left() + Clip.width(), ClipBottom()), Back);
    // BeginPaint is called before any fragment can draw emoji in this paint.
    if (Images) Images->Emoji().BeginPaint();
    int32_t first = Layout.BlockAtY(ClipTop() + ScrollY);
    // No block at the clip's top leaves only the background painted.
    if (first < 0) return;
    // One block earlier, so that decorations reaching into the gap are drawn.
    if (first > 0) --first;
    for (int32_t i = first; i < Layout.Count(); ++i) {
        const TZTBlockLayout& B = Layout.Blocks(i);
        const int32_t top = B.Top - ScrollY;
        // Blocks run top to bottom, so once a block's gap begins below the clip, no later block
        // can reach into it.
        if (top - B.GapBefore >= ClipBottom()) break;
        // A block whose bottom lies above the clip's top is skipped, but the walk goes on.
        if (top + B.Height >= ClipTop()) DrawBlock(i, B, top);
    }
}

void TPainter::DrawBlock(int32_t AIndex, const TZTBlockLayout& B, int32_t T) {
    // Layers are in paint order: decorations, then marker and grid, then highlights, then content
    // over them. DrawHighlights must also come before DrawContainer because it refills FSelRects.
    DrawDecorations(B, T);
    if (B.MarkerKind != mmkNone) DrawMarker(B, T);
    if (B.RowCount > 0 && B.ColCount > 0) DrawTableGrid(B, T);
    DrawHighlights(AIndex);
    for (const auto& container : B.Containers) DrawContainer(*container, T);
}

void TPainter::DrawDecorations(const TZTBlockLayout& B, int32_t T) {
    const int32_t mg = Margin();
    if (B.QuoteBar) {
        // Paragraphs of one quote show one bar running through the gaps between them.
        const bool joined = B.Block && B.Block->Kind == mbQuote && B.Block->Joined;
        // A joined quote bar starts at the top of the gap above the block, so it meets the bar of
        // the paragraph before.
        Canvas.FillRect(ZTToolkitRect(mg + B.BarX, joined ? T - B.GapBefore : T,
                                      mg + B.BarX + B.BarWidth, T + B.Height),
                        Styles.EffectiveQuoteBar(Back, Text));
    }
    if (B.Background) {
        const TZTColor back = Styles.EffectiveCodeBack(Back, Text);
        // The corner radius is CodePadding rounded down to an even number, e.g. 7 gives 6.
        const int32_t corner = 2 * (Layout.Params().CodePadding / 2);
        Canvas.RoundRect(ZTToolkitRect(mg, T, mg + B.ContentWidth, T + B.Height), corner, corner,
                         back, back);
    }
    if (B.RuleY >= 0)
        Canvas.Line(mg, T + B.RuleY, mg + B.ContentWidth, T + B.RuleY,
                    Styles.EffectiveRule(Back, Text));
}

void TPainter::DrawMarker(const TZTBlockLayout& B, int32_t T) {
    const TZTFontSpec normal = ZTFontSpec(mfrNormal, false, false, false, false);
    TZTFont font = FontOf(normal);
    font.Color = Text;
    Canvas.SetFont(font);
    const int32_t asc = AscentOf(normal);
    const int32_t mg = Margin();
    const int32_t gap = Layout.Params().MarkerGap;
    if (B.MarkerKind == mmkNumber) {
        // Number markers are right-aligned to MarkerGap short of the marker column's right edge,
        // with the text top at the baseline minus the ascent.
        const int32_t right = mg + B.MarkerX + B.MarkerWidth - gap;
        Canvas.TextOut(right - Canvas.TextWidth(B.MarkerText), T + B.MarkerBaseline - asc,
                       B.MarkerText);
        return;
    }
    // A bullet is 45% of the ascent, at least 5 pixels: ascent 16 gives 7, ascent 10 gives 5. Its
    // centre lies 40% of the ascent above the baseline.
    const int32_t d = std::max(5, asc * 45 / 100);
    const int32_t cx = mg + B.MarkerX + (B.MarkerWidth - gap) / 2;
    const int32_t cy = T + B.MarkerBaseline - asc * 4 / 10;
    const QRect square = ZTToolkitRect(cx - d / 2, cy - d / 2, cx - d / 2 + d, cy - d / 2 + d);
    // Nesting level picks the shape in a cycle of three: filled circle, open circle, filled
    // square, then filled circle again at level 3.
    switch ((B.Block ? B.Block->Level : 0) % 3) {
    case 0:
        Canvas.Ellipse(square, Text, true);
        break;
    case 1:
        Canvas.Ellipse(square, Text, false);
        break;
    default:
        Canvas.FillRect(square, Text);
        break;
    }
}

void TPainter::DrawTableGrid(const TZTBlockLayout& B, int32_t T) {
    const int32_t mg = Margin();
    const size_t last = size_t(B.ColCount - 1);
    // Nothing is drawn when the column or row arrays are too short for ColCount, which keeps the
    // indexing below in range.
    if (B.ColX.size() <= last || B.ColW.size() <= last || B.RowY.empty() || B.RowH.empty()) return;
    const int32_t x0 = mg;
    const int32_t x1 = mg + B.ColX[last] + B.ColW[last];
    // Only the first row gets the header background, across the full table width.
    Canvas.FillRect(ZTToolkitRect(x0, T + B.RowY[0], x1, T + B.RowY[0] + B.RowH[0]),
                    Styles.EffectiveTableHeader(Back, Text));
    const TZTColor border = Styles.EffectiveTableBorder(Back, Text);
    // Each column line sits one pixel left of its column's start, followed by one closing line at
    // the right edge.
    for (const int32_t colX : B.ColX)
        Canvas.Line(mg + colX - 1, T, mg + colX - 1, T + B.Height, border);
    Canvas.Line(x1, T, x1, T + B.Height, border);
    // Row lines sit one pixel above each row and run one pixel past x1 so they meet the right
    // border; the last line closes the bottom.
    for (const int32_t rowY : B.RowY) Canvas.Line(x0, T + rowY - 1, x1 + 1, T + rowY - 1, border);
    Canvas.Line(x0, T + B.Height - 1, x1 + 1, T + B.Height - 1, border);
}

void TPainter::DrawHighlights(int32_t AIndex) {
    // Cleared for every block, so a block outside the selection leaves no rectangles for DrawText
    // and DrawChip.
    FSelRects.clear();
    if (FlashBlock == AIndex && FlashFrom < FlashTo) {
        // The flash is painted first, so a selection over the same text covers it.
        for (TZTRect r : Layout.SelectionRects(AIndex, ZTPos(AIndex, 0, FlashFrom),
                                               ZTPos(AIndex, 0, FlashTo))) {
            // Rectangles come in document coordinates; subtracting ScrollY turns them into screen
            // coordinates.
            r.Top -= ScrollY;
            r.Bottom -= ScrollY;
            Canvas.FillRect(ToolkitRect(r), FlashColor);
        }
    }
    if (HasSelection && SelStart.Block <= AIndex && AIndex <= SelEnd.Block) {
        // Kept in screen coordinates, the same coordinates DrawText and DrawChip compare against.
        FSelRects = Layout.SelectionRects(AIndex, SelStart, SelEnd);
        for (TZTRect& r : FSelRects) {
            r.Top -= ScrollY;
            r.Bottom -= ScrollY;
            Canvas.FillRect(ToolkitRect(r), SelColor);
        }
    }
}

void TPainter::DrawContainer(const TZTContainer& C, int32_t T) {
    const int32_t containerTop = T + C.Top;
    const int32_t left = Margin() + C.Left;
    // Lines lie top to bottom: start at the first whose bottom reaches the clip.
    const auto first = std::partition_point(C.Lines.begin(), C.Lines.end(), [&](const TZTLine& L) {
        return containerTop + L.Y + L.Height < ClipTop();
    });
    for (auto line = first; line != C.Lines.end(); ++line) {
        const int32_t lineTop = containerTop + line->Y;
        if (lineTop >= ClipBottom()) break;
        const int32_t baseline = lineTop + line->Baseline;
        for (int32_t f = line->FirstFrag; f < line->FirstFrag + line->FragCount; ++f) {
            const TZTFragment& F = C.Frags[size_t(f)];
            // Empty fragments, tabs and breaks have nothing to draw.
            if (F.Width < 1 || F.Kind == mfkTab || F.Kind == mfkBreak) continue;
            const int32_t x = left + F.X;
            // Fragments wholly left or right of the clip are skipped; the clip's right edge is
            // excluded.
            if (x + F.Width <= Clip.left() || x >= Clip.left() + Clip.width()) continue;
            switch (F.Kind) {
            case mfkText:
                DrawText(F, x, lineTop, line->Height, baseline);
                break;
            case mfkImage:
                DrawImage(F, x, baseline);
                break;
            case mfkChip:
                DrawChip(F, x, baseline);
                break;
            default:
                break;
            }
        }
    }
}

void TPainter::DrawText(const TZTFragment& F, int32_t X, int32_t ALineTop, int32_t ALineHeight,
                        int32_t ABaseline) {
    const TZTFont font = FontOf(F.Font);
    Canvas.SetFont(font);
    const int32_t asc = AscentOf(F.Font);
    // The underline sits one pixel below the baseline plus a twelfth of the ascent: ascent 24
    // gives baseline + 3.
    const int32_t underY = ABaseline + 1 + asc / 12;
    // Inline monospace text outside code blocks gets its own background over the full line height.
    // That covers the selection painted earlier, so the selection's overlap with the fragment is
    // painted again on top.
    if (F.Font.Mono && F.Font.Role != mfrCode) {
        const QRect back = ZTToolkitRect(X, ALineTop, X + F.Width, ALineTop + ALineHeight);
        Canvas.FillRect(back, Styles.EffectiveCodeBack(Back, Text));
        // Selected inline code keeps showing the selection over its background.
        for (const TZTRect& r : FSelRects) {
            const TZTRect cut{std::max(r.Left, X), std::max(r.Top, ALineTop),
                              std::min(r.Right, X + F.Width),
                              std::min(r.Bottom, ALineTop + ALineHeight)};
            if (cut.Left < cut.Right && cut.Top < cut.Bottom)
                Canvas.FillRect(ToolkitRect(cut), SelColor);
        }
    }
    // A fragment holding composition text is drawn entirely by ZTPaintPreedit, with its text top
    // and underline y, and skips the strike and underline below.
    if (F.PreeditStart >= 0)
        return ZTPaintPreedit(Canvas, Layout, F, font,
                              {X, ALineTop, ALineHeight, ABaseline - asc, underY},
                              Images ? &Images->Emoji() : nullptr);
    // Text with emoji bytes goes through the emoji set; all other text is drawn directly with the
    // canvas font.
    if (Images && ZTTextHasEmojiBytes(F.Text))
        Images->Emoji().Draw(Canvas, X, ABaseline - asc, F.Text);
    else
        Canvas.TextOut(X, ABaseline - asc, F.Text);
    if (F.Strike) {
        // Strike-through runs 30% of the ascent above the baseline.
        const int32_t y = ABaseline - asc * 3 / 10;
        Canvas.Line(X, y, X + F.Width, y, font.Color);
    }
    if (F.Under) Canvas.Line(X, underY, X + F.Width, underY, font.Color);
}

void TPainter::DrawImage(const TZTFragment& F, int32_t X, int32_t ABaseline) {
    // The picture's bottom rests on the baseline, and it is F.Height tall.
    const QRect rect = ZTToolkitRect(X, ABaseline - F.Height, X + F.Width, ABaseline);
    // With no cache, or a failed load, a framed placeholder is drawn instead, showing the fragment
    // text or a default label.
    if (const QImage* picture = Images ? Images->Get(std::string(F.Url)) : nullptr) {
        Canvas.StretchDraw(rect, *picture);
        return;
    }
    Canvas.RoundRect(rect, 0, 0, Styles.EffectiveCodeBack(Back, Text),
                     Styles.EffectiveTableBorder(Back, Text));
    TZTFont font = FontOf(ZTFontSpec(mfrNormal, false, false, false, false));
    font.Color = ZTBlendColor(Back, Text, 60);
    Canvas.SetFont(font);
    const int32_t pad = Layout.Params().ImagePad;
    // The text is clipped to the frame inset by one pixel and starts ImagePad inside it.
    Canvas.TextRect(
        ZTToolkitRect(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.bottom() - 1),
        rect.left() + pad, rect.top() + pad, F.Text.empty() ? "[Bild]" : F.Text);
}

void TPainter::DrawChip(const TZTFragment& F, int32_t X, int32_t ABaseline) {
    const int32_t asc = AscentOf(F.Font);
    const int32_t desc = DescentOf(F.Font);
    // The chip spans the font's ascent and descent, plus one pixel above and below.
    const QRect rect = ZTToolkitRect(X, ABaseline - asc - 1, X + F.Width, ABaseline + desc + 1);
    const TZTColor accent = F.ChipGap ? GapAccent : FieldAccent;
    const bool emptyRequired = F.ChipGap && F.ChipRequired && !F.ChipFilled;
    const TZTColor border = emptyRequired ? RequiredGapBorder : ZTBlendColor(Back, accent, 70);
    // An unresolved field shows a dotted frame.
    const Qt::PenStyle pen = !F.ChipGap && !F.ChipFilled ? Qt::DotLine : Qt::SolidLine;
    // A selected chip takes the selection colour under its tint, like selected text.
    const TZTColor ground = InSelection(X, F.Width, ABaseline - asc) ? SelColor : Back;
    Canvas.RoundRect(rect, 6, 6, ZTBlendColor(ground, accent, 16), border, pen);
    TZTFont font = FontOf(F.Font);
    // Unfilled chips draw their text in a colour blended from background and text.
    if (!F.ChipFilled) font.Color = ZTBlendColor(Back, Text, 55);
    Canvas.SetFont(font);
    Canvas.TextRect(ZTToolkitRect(rect.left() + 1, rect.top(), rect.right() - 1, rect.bottom()),
                    X + Layout.Params().ImagePad, ABaseline - asc, F.Text);
}

bool TPainter::InSelection(int32_t AX, int32_t AWidth, int32_t AY) const {
    // The middle is tested against half-open rectangles: AX 10 and width 7 give middle 13, inside
    // a rectangle spanning 10…14 but not 13…20 from the left edge 14.
    const int32_t middle = AX + AWidth / 2;
    return std::any_of(FSelRects.begin(), FSelRects.end(), [&](const TZTRect& r) {
        return r.Left <= middle && middle < r.Right && r.Top <= AY && AY < r.Bottom;
    });
}

} // namespace

// Copies the options into one painter for this call. The base font is built at the device's
// vertical logical DPI, and the colours are converted to RGB once, here.
void ZTPaintLayout(TZTCanvas& ACanvas, const TZTLayout& ALayout, const TZTStyles& AStyles,
                   const TZTPaintOptions& AOptions) {
    const QPaintDevice* device = ACanvas.Painter().device();
    TPainter painter{ACanvas, ALayout, AStyles,
                     ZTFontOf(AOptions.BaseFont, AOptions.FontColor, device->logicalDpiY())};
    painter.Back = ZTColorToRGB(AOptions.BackColor);
    // The normal text colour comes from the styles, which fall back to the control's font colour.
    painter.Text = ZTColorToRGB(
        AStyles.TextColor(ZTFontSpec(mfrNormal, false, false, false, false), AOptions.FontColor));
    painter.ScrollY = AOptions.ScrollY;
    painter.Images = AOptions.Images;
    painter.Clip = AOptions.Clip;
    painter.HasSelection = AOptions.HasSelection;
    painter.SelStart = AOptions.SelStart;
    painter.SelEnd = AOptions.SelEnd;
    painter.SelColor = ZTColorToRGB(AOptions.SelColor);
    painter.FlashBlock = AOptions.FlashBlock;
    painter.FlashFrom = AOptions.FlashFrom;
    painter.FlashTo = AOptions.FlashTo;
    // FlashColor is converted only when a flash block is set; otherwise it stays 0 and is never
    // used.
    if (AOptions.FlashBlock >= 0) painter.FlashColor = ZTColorToRGB(AOptions.FlashColor);
    painter.Paint();
}
