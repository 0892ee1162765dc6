// The content-stream operators; colours and line width are written only on change.
#include <charconv>

#include "export/ztpdfwriter.h"

namespace ztpdf {
namespace {

// Colours compare as 24-bit RGB, so SetFill and SetStroke write an operator only when the RGB
// differs from the last one written.
int64_t ColorKey(TZTColor AColor) {
    return int64_t(ZTColorToRGB(AColor) & 0xFFFFFF);
}

// Each channel is written as a 0 to 1 fraction through CN.
void PutColor(std::string& AOut, TZTColor AColor) {
    const TZTColor c = ZTColorToRGB(AColor);
    AOut += CN(ZTRed(c));
    AOut += ' ';
    AOut += CN(ZTGreen(c));
    AOut += ' ';
    AOut += CN(ZTBlue(c));
}

// Bézier handle length of a quarter circle of radius R (0.5523 R).
int32_t Kappa(int32_t R) {
    // Integer approximation of 4(√2−1)/3: R = 100 gives handles of 55 units.
    return int32_t(int64_t(R) * 5523 / 10000);
}

// "x y" followed by a path operator: the corners and handles of rounded shapes.
void PutPoint(std::string& AOut, int64_t AX, int64_t AY, const char* AOp) {
    PutPN(AOut, AX);
    AOut += ' ';
    PutPN(AOut, AY);
    AOut += AOp;
}

} // namespace

// Values are tenths, written with at most one decimal: 125 gives "12.5", 120 gives "12", -5 gives
// "-0.5". The magnitude is formed as -(v+1)+1 in unsigned arithmetic, so INT64_MIN does not
// overflow.
void PutPN(std::string& AOut, int64_t AValue) {
    if (AValue < 0) AOut += '-';
    const uint64_t v = AValue < 0 ? uint64_t(-(AValue + 1)) + 1 : uint64_t(AValue);
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v / 10).ptr;
    AOut.append(buf, end);
    if (v % 10 != 0) {
        AOut += '.';
        AOut += char('0' + v % 10);
    }
}

std::string PN(int64_t AValue) {
    std::string s;
    PutPN(s, AValue);
    return s;
}

// Three decimals by truncation: 128 gives 128000/255 = 501, so "0.501"; 0 and 255 use the short
// forms.
std::string CN(uint8_t AChannel) {
    if (AChannel == 0) return "0";
    if (AChannel == 255) return "1";
    const int v = AChannel * 1000 / 255;
    std::string s = "0.";
    s += char('0' + v / 100);
    s += char('0' + v / 10 % 10);
    s += char('0' + v % 10);
    return s;
}

void TPdfExp::SetFill(TZTColor AColor) {
    if (ColorKey(AColor) == FLastFill) return;
    FLastFill = ColorKey(AColor);
    PutColor(FPage->Content, AColor);
    FPage->Content += " rg\n";
}

void TPdfExp::SetStroke(TZTColor AColor) {
    if (ColorKey(AColor) == FLastStroke) return;
    FLastStroke = ColorKey(AColor);
    PutColor(FPage->Content, AColor);
    FPage->Content += " RG\n";
}

void TPdfExp::SetLineWidth(int32_t AWidth) {
    if (AWidth == FLastWidth) return;
    FLastWidth = AWidth;
    PutPN(FPage->Content, AWidth);
    FPage->Content += " w\n";
}

// The PDF re operator takes the lower-left corner and a positive size, so the corner is the
// layout's bottom edge Y+H passed through PY.
void TPdfExp::FillRectU(int32_t X, int32_t Y, int32_t W, int32_t H, TZTColor C) {
    if (W <= 0 || H <= 0) return;
    SetFill(C);
    std::string& out = FPage->Content;
    PutPN(out, PX(X));
    out += ' ';
    PutPN(out, PY(int64_t(Y) + H));
    out += ' ';
    PutPN(out, W);
    out += ' ';
    PutPN(out, H);
    out += " re f\n";
}

// Inset by half the line width so the stroke stays inside the box: W = 100 and L = 10 draw a
// 90-wide path starting 5 units in, and its ink covers exactly the 100 units.
void TPdfExp::StrokeRectU(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t L, TZTColor C) {
    if (W <= 0 || H <= 0) return;
    SetStroke(C);
    SetLineWidth(L);
    std::string& out = FPage->Content;
    PutPN(out, PX(X) + L / 2);
    out += ' ';
    PutPN(out, PY(int64_t(Y) + H) + L / 2);
    out += ' ';
    PutPN(out, W - L);
    out += ' ';
    PutPN(out, H - L);
    out += " re S\n";
}

// Unlike the rectangles, a line has no size check, so zero-length lines are still written.
void TPdfExp::LineU(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t L, TZTColor C) {
    SetStroke(C);
    SetLineWidth(L);
    std::string& out = FPage->Content;
    PutPN(out, PX(X1));
    out += ' ';
    PutPN(out, PY(Y1));
    out += " m ";
    PutPN(out, PX(X2));
    out += ' ';
    PutPN(out, PY(Y2));
    out += " l S\n";
}

// The radius shrinks to half the smaller side; if that makes it 0, a plain rectangle is filled.
// Otherwise the path runs bottom, right, top, left, with one cubic per corner whose handles lie k
// from the ends.
void TPdfExp::RoundRectU(int32_t X, int32_t Y, int32_t W, int32_t H, int32_t R, TZTColor C) {
    if (W <= 0 || H <= 0) return;
    if (W < 2 * R) R = W / 2;
    if (H < 2 * R) R = H / 2;
    if (R <= 0) {
        FillRectU(X, Y, W, H, C);
        return;
    }
    SetFill(C);
    const int64_t k = Kappa(R);
    const int64_t x1 = PX(X), x2 = x1 + W, y1 = PY(int64_t(Y) + H), y2 = y1 + H;
    std::string& out = FPage->Content;
    const auto pt = [&out](int64_t AX, int64_t AY, const char* AOp) { PutPoint(out, AX, AY, AOp); };
    pt(x1 + R, y1, " m ");
    pt(x2 - R, y1, " l ");
    pt(x2 - R + k, y1, " ");
    pt(x2, y1 + R - k, " ");
    pt(x2, y1 + R, " c ");
    pt(x2, y2 - R, " l ");
    pt(x2, y2 - R + k, " ");
    pt(x2 - R + k, y2, " ");
    pt(x2 - R, y2, " c ");
    pt(x1 + R, y2, " l ");
    pt(x1 + R - k, y2, " ");
    pt(x1, y2 - R + k, " ");
    pt(x1, y2 - R, " c ");
    pt(x1, y1 + R, " l ");
    pt(x1, y1 + R - k, " ");
    pt(x1 + R - k, y1, " ");
    pt(x1 + R, y1, " c f\n");
}

// The radius is at least 1 unit. An outline uses width 5, half a point. The four quarter arcs
// start at the rightmost point and go round anticlockwise.
void TPdfExp::CircleU(int32_t CX, int32_t CY, int32_t D, bool AFill, TZTColor C) {
    const int64_t r = std::max(D / 2, 1);
    const int64_t k = Kappa(int32_t(r));
    const int64_t x = PX(CX), y = PY(CY);
    if (AFill) {
        SetFill(C);
    } else {
        SetStroke(C);
        SetLineWidth(5);
    }
    std::string& out = FPage->Content;
    const auto pt = [&out](int64_t AX, int64_t AY, const char* AOp) { PutPoint(out, AX, AY, AOp); };
    pt(x + r, y, " m ");
    pt(x + r, y + k, " ");
    pt(x + k, y + r, " ");
    pt(x, y + r, " c ");
    pt(x - k, y + r, " ");
    pt(x - r, y + k, " ");
    pt(x - r, y, " c ");
    pt(x - r, y - k, " ");
    pt(x - k, y - r, " ");
    pt(x, y - r, " c ");
    pt(x + k, y - r, " ");
    pt(x + r, y - k, " ");
    pt(x + r, y, " c ");
    out += AFill ? "f\n" : "S\n";
}

// An image gets its resource name on its first draw. WriteFile numbers and writes only named
// images, so images measured but never drawn stay out of the file. cm scales the image's unit
// square to W by H at the lower-left corner.
void TPdfExp::DrawImageU(TImageUse& AImage, int32_t X, int32_t Y, int32_t W, int32_t H) {
    if (W <= 0 || H <= 0) return;
    if (AImage.ResName.empty()) AImage.ResName = "Im" + std::to_string(++FImageCounter);
    std::string& out = FPage->Content;
    out += "q ";
    PutPN(out, W);
    out += " 0 0 ";
    PutPN(out, H);
    out += ' ';
    PutPN(out, PX(X));
    out += ' ';
    PutPN(out, PY(int64_t(Y) + H));
    out += " cm /";
    out += AImage.ResName;
    out += " Do Q\n";
}

} // namespace ztpdf
