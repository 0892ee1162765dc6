// What a slice of a block puts on the page: decorations, list markers, text, pictures,
// links and form widgets, and the page-number footers.
#include "model/ztaddress.h"
#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

constexpr TZTColor Black = ZTRGB(0, 0, 0);
constexpr TZTColor LinkColor = ZTRGB(0, 102, 204);
constexpr TZTColor QuoteColor = ZTRGB(128, 128, 128);
constexpr int32_t StrokeWidth = 5;
constexpr int32_t FooterSize = 90;

// P percent of black.
constexpr TZTColor Gray(int32_t P) {
    // Worked example: Gray(40) gives 255 - 40 * 255 / 100 = 255 - 102 = 153 in each channel, so
    // Gray(0) is white and Gray(100) is black.
    const uint8_t v = uint8_t(255 - P * 255 / 100);
    return ZTRGB(v, v, v);
}

TZTColor ColorOf(const TZTFontSpec& ASpec) {
    // Link is tested first, so a linked fragment inside a quote gets LinkColor, not QuoteColor.
    if (ASpec.Link) return LinkColor;
    if (ASpec.Role == mfrQuote) return QuoteColor;
    return Black;
}

// Link targets are 7-bit: bytes from 0x80 up are percent-encoded.
std::string SevenBitUrl(std::string_view AUrl) {
    // Each byte is handled alone, so a two-byte UTF-8 character becomes two escapes; for byte
    // 0xC3, 0xC3 >> 4 = 12 gives 'C' and 0xC3 & 15 = 3 gives '3', so "%C3". Bytes below 0x80,
    // spaces included, pass unchanged.
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : AUrl) {
        const auto b = uint8_t(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 15];
        }
    }
    return out;
}

const TZTRunList& RunsOf(const TZTBlock& ABlock, const TZTContainer& C) {
    // For a table, the container's Row and Col index the cell whose runs hold its fragments; they
    // are used directly as indices, so C must come from this block's own grid.
    if (ABlock.Kind != mbTable) return ABlock.Runs;
    return ABlock.Rows[size_t(C.Row)]->Cells[size_t(C.Col)]->Runs;
}

} // namespace

// Draws the part of block B whose layout y lies in [Y0, Y1), placed at page y t = FCurY + AGap.
// Layout y maps to page y by adding t - Y0, so a slice that starts mid-block lands at t. AFirst
// and ALast say whether the slice holds the block's start or end; the marker, the rounded
// background and the quote-bar bridge depend on them.
void TPdfExp::DrawSlice(const TZTBlockLayout& B, int32_t Y0, int32_t Y1, int32_t AGap, bool AFirst,
                        bool ALast) {
    const int32_t t = FCurY + AGap;
    const int32_t h = Y1 - Y0;
    if (B.QuoteBar) {
        // A joined quote paragraph continues the bar of the one above through the gap.
        const bool bridge = AFirst && B.Block->Joined && AGap > 0;
        // When bridging, the bar starts AGap higher and is AGap taller, so its bottom edge stays
        // where it would be without the bridge.
        FillRectU(B.BarX, bridge ? t - AGap : t, B.BarWidth, bridge ? h + AGap : h, Gray(40));
    }
    if (B.Background) {
        // Only a block drawn in one piece gets rounded corners; a split piece gets a plain
        // rectangle, since rounding would also round its cut edges.
        if (AFirst && ALast)
            RoundRectU(0, t, B.ContentWidth, h, FLayout.Params().CodePadding, Gray(7));
        else
            FillRectU(0, t, B.ContentWidth, h, Gray(7));
    }
    // Only the slice whose range holds RuleY draws the rule, so a split block draws it once.
    if (B.RuleY >= Y0 && B.RuleY < Y1) {
        const int32_t y = t + B.RuleY - Y0;
        LineU(0, y, B.ContentWidth, y, StrokeWidth, Gray(35));
    }
    // The marker belongs to the block's first line, so only the first slice draws it; t - Y0 is
    // the page y of layout y 0.
    if (AFirst && B.MarkerKind != mmkNone) DrawMarker(B, t - Y0);
    for (const auto& c : B.Containers) {
        for (const TZTLine& line : c->Lines) {
            const int32_t top = c->Top + line.Y;
            // A line is drawn by the slice that holds its top; PlaceText cuts only at line tops,
            // so no line is split.
            if (top < Y0 || top >= Y1) continue;
            DrawLine(B, *c, line, c->Left, t - Y0 + c->Top);
        }
    }
    // FCurY moves by the slice height h, whatever lines were drawn.
    FCurY = t + h;
    FAtTop = false;
}

// Draws rows ARow0..ARow1-1, preceded by row 0 when ARepeatHeader is set, from page y ATop. Each
// row is followed by a 1-unit gap taken by the grid line, and y starts at ATop + 1 to leave room
// for the top line.
void TPdfExp::DrawTableSlice(const TZTBlockLayout& B, int32_t ARow0, int32_t ARow1,
                             bool ARepeatHeader, int32_t ATop) {
    const int32_t x1 = B.ColX.back() + B.ColW.back();
    int32_t y = ATop + 1;
    std::vector<int32_t> rowTops;
    const auto drawRow = [&](int32_t R) {
        rowTops.push_back(y);
        // Row 0 gets its gray background whenever it is drawn, first or repeated.
        if (R == 0) FillRectU(0, y, x1, B.RowH[0], Gray(8));
        for (const TZTContainer* c : FRowCells[size_t(R)])
            for (const TZTLine& line : c->Lines)
                DrawLine(B, *c, line, c->Left, c->Top - B.RowY[size_t(R)] + y);
        y += B.RowH[size_t(R)] + 1;
    };
    if (ARepeatHeader) drawRow(0);
    for (int32_t r = ARow0; r < ARow1; ++r) drawRow(r);
    // Grid lines go on after all cells, one just above each drawn row and one below the last.
    // Example: ATop 0 with row heights 100 and 120 puts rows at y 1 and 102, lines at 0 and 101,
    // ends with y 223 and a bottom line at 222.
    for (const int32_t top : rowTops) LineU(0, top - 1, x1 + 1, top - 1, StrokeWidth, Gray(30));
    LineU(0, y - 1, x1 + 1, y - 1, StrokeWidth, Gray(30));
    // Vertical lines sit one unit left of each column start and span ATop to y; the line at x1
    // closes the right edge, which is why horizontal lines reach x1 + 1.
    for (const int32_t cx : B.ColX) LineU(cx - 1, ATop, cx - 1, y, StrokeWidth, Gray(30));
    LineU(x1, ATop, x1, y, StrokeWidth, Gray(30));
    FCurY = y;
    FAtTop = false;
}

// Numbers use the normal face and end MarkerGap before the marker box's right edge. Bullets are
// centred in the same narrowed box.
void TPdfExp::DrawMarker(const TZTBlockLayout& B, int32_t AOriginY) {
    const TZTFontSpec normal;
    TFontUse& use = FontOf(normal);
    const int32_t size = PtSize(normal);
    const int32_t asc = AscentOf(use, size);
    const int32_t gap = FLayout.Params().MarkerGap;
    const int32_t edge = B.MarkerX + B.MarkerWidth - gap;
    if (B.MarkerKind == mmkNumber) {
        const int32_t w = TextWidthOf(use, size, B.MarkerText);
        DrawTextU(use, size, edge - w, AOriginY + B.MarkerBaseline, B.MarkerText, Black);
        return;
    }
    // Bullet size is 45% of the ascent, at least 38, centred 40% of the ascent above the baseline;
    // an ascent of 200 gives d = 90 and cy 80 above the baseline.
    const int32_t d = std::max(asc * 45 / 100, 38);
    const int32_t cx = B.MarkerX + (B.MarkerWidth - gap) / 2;
    const int32_t cy = AOriginY + B.MarkerBaseline - asc * 4 / 10;
    // Remainder 0 draws a filled circle, 1 an open circle, any other value a filled square.
    switch (B.Block->Level % 3) {
    case 0:
        CircleU(cx, cy, d, true, Black);
        break;
    case 1:
        CircleU(cx, cy, d, false, Black);
        break;
    default:
        FillRectU(cx - d / 2, cy - d / 2, d, d, Black);
        break;
    }
}

// Draws fragments FirstFrag to FirstFrag + FragCount - 1 of C; fragment X is relative to AX and
// line Y to AY.
void TPdfExp::DrawLine(const TZTBlockLayout& B, const TZTContainer& C, const TZTLine& L, int32_t AX,
                       int32_t AY) {
    const int32_t top = AY + L.Y;
    const int32_t baseline = top + L.Baseline;
    for (int32_t i = L.FirstFrag; i < L.FirstFrag + L.FragCount; ++i) {
        const TZTFragment& f = C.Frags[size_t(i)];
        // Zero-width fragments, tabs and breaks take only layout space; nothing is drawn for them.
        if (f.Width == 0 || f.Kind == mfkTab || f.Kind == mfkBreak) continue;
        const int32_t x = AX + f.X;
        switch (f.Kind) {
        case mfkText:
            DrawTextFrag(f, x, top, baseline, L);
            break;
        case mfkImage:
            DrawImageFrag(f, x, baseline);
            break;
        case mfkChip:
            // In form mode a chip with ChipGap becomes a fillable widget in place of its printed
            // text; otherwise the text is drawn inset by ImagePad.
            if (FMode == pmForm && f.ChipGap) {
                AddWidget(B, C, f, x, baseline);
            } else {
                DrawTextU(FontOf(f.Font), PtSize(f.Font), x + FLayout.Params().ImagePad, baseline,
                          f.Text, ColorOf(f.Font));
            }
            break;
        default:
            break;
        }
    }
}

void TPdfExp::DrawTextFrag(const TZTFragment& F, int32_t AX, int32_t ATop, int32_t ABaseline,
                           const TZTLine& L) {
    TFontUse& use = FontOf(F.Font);
    const int32_t size = PtSize(F.Font);
    const TZTColor color = ColorOf(F.Font);
    // Mono text outside the code role gets a gray box over the fragment width and the full line
    // height; code-role text gets none here.
    if (F.Font.Mono && F.Font.Role != mfrCode) FillRectU(AX, ATop, F.Width, L.Height, Gray(7));
    DrawTextU(use, size, AX, ABaseline, F.Text, color);
    if (F.Strike) {
        // The strike line sits 30% of the ascent above the baseline.
        const int32_t y = ABaseline - AscentOf(use, size) * 3 / 10;
        LineU(AX, y, AX + F.Width, y, StrokeWidth, color);
    }
    if (F.Under || F.Font.Link) {
        // Links are always underlined. Thickness is size / 18, at least 4; at size 120 it is 6,
        // and the line sits 12 + 6 = 18 below the baseline.
        const int32_t thickness = std::max(size / 18, 4);
        const int32_t y = ABaseline + size / 10 + thickness;
        LineU(AX, y, AX + F.Width, y, thickness, color);
    }
    // The link area covers the fragment width and the whole line height, not only the glyphs.
    if (!F.Url.empty()) AddLink(AX, ATop, F.Width, L.Height, F.Url);
}

void TPdfExp::DrawImageFrag(const TZTFragment& F, int32_t AX, int32_t ABaseline) {
    // The picture's bottom rests on the baseline.
    const int32_t top = ABaseline - F.Height;
    if (TImageUse* image = UseImage(std::string(F.Url))) {
        DrawImageU(*image, AX, top, F.Width, F.Height);
        return;
    }
    // With no usable image, a framed gray box of the same size is drawn with the fragment's text,
    // or a fixed label when that text is empty.
    FillRectU(AX, top, F.Width, F.Height, Gray(7));
    StrokeRectU(AX, top, F.Width, F.Height, StrokeWidth, Gray(30));
    const TZTFontSpec normal;
    TFontUse& use = FontOf(normal);
    const int32_t size = PtSize(normal);
    const int32_t pad = FLayout.Params().ImagePad;
    DrawTextU(use, size, AX + pad, top + pad + AscentOf(use, size),
              F.Text.empty() ? std::string_view("[Bild]") : std::string_view(F.Text), Gray(40));
}

void TPdfExp::AddLink(int32_t X, int32_t Y, int32_t W, int32_t H, std::string_view AUrl) {
    const std::string url = ZTSafeLinkUrl(AUrl);
    // An empty result from ZTSafeLinkUrl or a zero width drops the link.
    if (url.empty() || W == 0) return;
    TLink link;
    link.X1 = int32_t(PX(X));
    link.X2 = link.X1 + W;
    // Y2 comes from the top edge Y and Y1 from the bottom edge Y + H, computed in 64 bits so the
    // sum cannot overflow.
    link.Y2 = int32_t(PY(Y));
    link.Y1 = int32_t(PY(int64_t(Y) + H));
    link.Url = SevenBitUrl(url);
    FPage->Links.push_back(std::move(link));
}

// Walks the runs summing their lengths to find the gap run that starts exactly at F.CharStart,
// then ties one widget for this occurrence to a form field. The walk stops once the running start
// passes CharStart, so a chip not aligned with a gap run adds nothing.
void TPdfExp::AddWidget(const TZTBlockLayout& B, const TZTContainer& C, const TZTFragment& F,
                        int32_t AX, int32_t ABaseline) {
    const TZTRun* gap = nullptr;
    int64_t start = 0;
    for (const auto& run : RunsOf(*B.Block, C)) {
        if (start == F.CharStart && run->Kind == mrGap) {
            gap = run;
            break;
        }
        start += ZTRunLength(*run);
        if (start > F.CharStart) break;
    }
    if (!gap) return;
    // Gaps with the same Text share one field: the first gets the next index into FFields, later
    // ones reuse it. Value comes from the first gap that supplies one, and Required holds if any
    // gap requires it.
    auto [it, added] = FFieldIndex.emplace(gap->Text, int32_t(FFields.size()));
    if (added) FFields.push_back(TGapField{std::string(gap->Text), {}, false, {}});
    TGapField& field = FFields[size_t(it->second)];
    if (field.Value.empty()) field.Value = gap->Value;
    field.Required = field.Required || gap->Required;

    TFontUse& use = FontOf(F.Font);
    const int32_t size = PtSize(F.Font);
    TWidget w;
    w.Field = it->second;
    w.X1 = int32_t(PX(AX));
    w.X2 = w.X1 + F.Width;
    // The widget box spans from 1 unit above the ascent to 1 unit below the descent.
    w.Y2 = int32_t(PY(ABaseline - AscentOf(use, size) - 1));
    w.Y1 = int32_t(PY(ABaseline + DescentOf(use, size) + 1));
    w.Size = size;
    // This is the index of the last page, which is the current page while placement runs through
    // NewPage.
    w.Page = int32_t(FPages.size()) - 1;
    const auto index = int32_t(FWidgets.size());
    FWidgets.push_back(w);
    // The widget index is stored on both the page and the field so each can reach it.
    FPage->Widgets.push_back(index);
    field.Widgets.push_back(index);
}

// Runs once all pages exist, so the total is known, and revisits each page by repointing FPage.
void TPdfExp::DrawFooters() {
    TFontUse& use = FontOf(TZTFontSpec{});
    const std::string total = std::to_string(FPages.size());
    for (size_t i = 0; i < FPages.size(); ++i) {
        FPage = &FPages[i];
        // Resetting FLastFill makes SetFill write the footer color into this page instead of
        // trusting a cache left by another page.
        FLastFill = -1;
        const std::string text = "Seite " + std::to_string(i + 1) + " von " + total;
        const int32_t w = TextWidthOf(use, FooterSize, text);
        // Centred in the content width and placed in the bottom margin, half the margin plus 30
        // below the content's bottom.
        DrawTextU(use, FooterSize, (FContentW - w) / 2, FContentH + FMarginBottom / 2 + 30, text,
                  Gray(45));
    }
}

} // namespace ztpdf
