// Painting into a picture and probing decorations that do not depend on how fonts are
// rasterised: backgrounds, bars, grid lines, selection and chip colours. The layout is
// measured with the fake metrics, so every position is known exactly.
#include <QObject>
#include <QPainter>
#include <gtest/gtest.h>

#include "model/ztparser.h"
#include "render/qt/ztimagecache.h"
#include "render/qt/ztpaint.h"
#include "support/ztfakemetrics.h"

namespace {

constexpr TZTColor White = ZTRGB(255, 255, 255);
constexpr TZTColor Black = ZTRGB(0, 0, 0);
constexpr TZTColor SelColor = ZTRGB(51, 153, 255);
constexpr TZTColor FlashColor = ZTRGB(255, 200, 0);
// PictureWidth is also the layout width given to Build, so layout and pixel coordinates differ
// only by the margin and the scroll.
constexpr int PictureWidth = 400;
constexpr int PictureHeight = 300;

constexpr TZTColor Grey(uint8_t AValue) {
    return ZTRGB(AValue, AValue, AValue);
}

// By default the whole picture is painted unscrolled with no selection; FlashBlock defaults to -1,
// which is no block index. Call sites override single fields with designated initialisers.
struct TPaintArgs {
    int32_t ScrollY = 0;
    QRect Clip{0, 0, PictureWidth, PictureHeight};
    bool HasSelection = false;
    TZTPos SelStart{};
    TZTPos SelEnd{};
    int32_t FlashBlock = -1;
    int32_t FlashFrom = 0;
    int32_t FlashTo = 0;
};

class PaintTest : public ::testing::Test {
protected:
    // SetMetrics must come before Build, because Build measures every fragment with the metrics it
    // holds.
    void Build(std::string_view AMarkdown) {
        ZTParseMarkdown(AMarkdown, Doc, true);
        Layout.SetMetrics(&Metrics);
        Layout.Build(&Doc, PictureWidth);
    }
    void Paint(const TPaintArgs& AArgs = {}) {
        // A new picture per call, so a second Paint in one test starts from magenta again and
        // keeps nothing from the first.
        Picture = QImage(PictureWidth, PictureHeight, QImage::Format_ARGB32);
        Picture.fill(Qt::magenta); // shows what the painter left out
        QPainter painter(&Picture);
        TZTCanvas canvas(painter);
        QFont font;
        // The probes sample only pixels outside glyph ink, so how this font renders does not enter
        // the expected values.
        font.setFamilies({"Liberation Sans"});
        font.setPointSize(10);
        TZTPaintOptions options;
        options.BaseFont = font;
        options.BackColor = White;
        options.FontColor = Black;
        options.Clip = AArgs.Clip;
        options.ScrollY = AArgs.ScrollY;
        options.Images = &Images;
        options.HasSelection = AArgs.HasSelection;
        options.SelStart = AArgs.SelStart;
        options.SelEnd = AArgs.SelEnd;
        options.SelColor = SelColor;
        options.FlashBlock = AArgs.FlashBlock;
        options.FlashFrom = AArgs.FlashFrom;
        options.FlashTo = AArgs.FlashTo;
        options.FlashColor = FlashColor;
        // The painter is destroyed when Paint returns, which ends painting before At reads any
        // pixel.
        ZTPaintLayout(canvas, Layout, Styles, options);
    }
    // Converting to TZTColor lets expectations compare directly with ZTRGB and blended values.
    TZTColor At(int AX, int AY) const { return ZTColorOf(Picture.pixelColor(AX, AY)); }
    // Layout x values are relative to the margin, so every x probe adds MG(), while y probes use
    // block Top values directly.
    int32_t MG() const { return Layout.Params().Margin; }
    // The fragments of one kind in a block's first container.
    std::vector<TZTFragment> FragsOf(int32_t ABlock, TZTFragKind AKind) const {
        std::vector<TZTFragment> frags;
        for (const TZTFragment& f : Layout.Blocks(ABlock).Containers[0]->Frags)
            if (f.Kind == AKind) frags.push_back(f);
        return frags;
    }

    TZTFakeMetrics Metrics;
    TZTStyles Styles;
    TZTDocument Doc;
    TZTLayout Layout;
    QObject Owner;
    TZTImageCache Images{&Owner};
    QImage Picture;
};

// Block 1 is the code block; its grey fills [MG, MG + ContentWidth) and the block's own height.
// The check runs unscrolled and scrolled by 7, where every y moves up by the scroll.
TEST_F(PaintTest, CodeBlockBackgroundCoversTheContentWidthAndScrolls) {
    Build("Text\n\n```\ncode\n```\n");
    const TZTBlockLayout& B = Layout.Blocks(1);
    for (const int32_t scroll : {0, 7}) {
        Paint({.ScrollY = scroll});
        const int32_t top = B.Top - scroll, mid = top + B.Height / 2;
        const int32_t right = MG() + B.ContentWidth; // excluded
        EXPECT_EQ(At(MG() + 2, mid), Grey(237)) << "scroll " << scroll;
        EXPECT_EQ(At(right - 1, mid), Grey(237));
        EXPECT_EQ(At(right, mid), White);
        EXPECT_EQ(At(MG() - 1, mid), White);
        EXPECT_EQ(At(MG() + 40, top - 1), White);
        EXPECT_EQ(At(MG() + 40, top + B.Height), White);
    }
}

// RuleY is relative to block Top. The rule is one pixel tall and starts at the margin, so the
// pixel at MG + ContentWidth is already white.
TEST_F(PaintTest, RuleExcludesItsEndPoint) {
    Build("a\n\n---\n\nb\n");
    const TZTBlockLayout& B = Layout.Blocks(1);
    ASSERT_GE(B.RuleY, 0);
    Paint();
    const int32_t y = B.Top + B.RuleY;
    EXPECT_EQ(At(MG(), y), Grey(165));
    EXPECT_EQ(At(MG() + B.ContentWidth - 1, y), Grey(165));
    EXPECT_EQ(At(MG() + B.ContentWidth, y), White);
    EXPECT_EQ(At(MG() + 10, y - 1), White);
    EXPECT_EQ(At(MG() + 10, y + 1), White);
}

// The four blocks are two joined quote paragraphs, a plain paragraph and a separate quote. Halfway
// into the gap before the joined paragraph the bar still shows, while one pixel above the fresh
// quote is white.
TEST_F(PaintTest, QuoteBarRunsThroughJoinedParagraphsOnly) {
    Build("> eins\n>\n> zwei\n\nText\n\n> drei\n");
    ASSERT_EQ(Layout.Count(), 4);
    ASSERT_TRUE(Doc.Blocks(1).Joined);
    ASSERT_FALSE(Doc.Blocks(3).Joined);
    Paint();
    const TZTBlockLayout& second = Layout.Blocks(1);
    const TZTBlockLayout& fresh = Layout.Blocks(3);
    const int32_t bar = MG() + second.BarX;
    EXPECT_EQ(At(bar, second.Top + second.Height / 2), Grey(153));
    EXPECT_EQ(At(bar + second.BarWidth - 1, second.Top + 1), Grey(153));
    EXPECT_EQ(At(bar + second.BarWidth, second.Top + 1), White);
    EXPECT_EQ(At(bar, second.Top - second.GapBefore / 2), Grey(153)) << "continuous bar";
    EXPECT_EQ(At(bar, fresh.Top + 1), Grey(153));
    EXPECT_EQ(At(bar, fresh.Top - 1), White) << "a new quote starts a new bar";
}

// Row 0 is the header, rows 1 and 2 the body. x1 is the right edge of the last column, where the
// closing vertical line sits, so x1 + 1 lies outside the table.
TEST_F(PaintTest, TableHeaderRowAndGrid) {
    Build("| Name | Wert |\n|---|---:|\n| a | 1 |\n| b | 2 |\n");
    const TZTBlockLayout& B = Layout.Blocks(0);
    ASSERT_EQ(B.ColCount, 2);
    ASSERT_EQ(B.RowCount, 3);
    Paint();
    const int32_t T = B.Top;
    const int32_t x1 = MG() + B.ColX[1] + B.ColW[1];
    EXPECT_EQ(At(MG() + B.ColX[0] + 1, T + B.RowY[0] + 1), Grey(234)) << "header row";
    EXPECT_EQ(At(x1 - 1, T + B.RowY[0] + B.RowH[0] - 1), Grey(234));
    EXPECT_EQ(At(MG() + B.ColX[0] + 1, T + B.RowY[1] + 1), White) << "body row";
    // Vertical lines left of every column and at the right edge.
    EXPECT_EQ(At(MG() + B.ColX[0] - 1, T + B.RowY[1] + 2), Grey(178));
    EXPECT_EQ(At(MG() + B.ColX[1] - 1, T + B.RowY[2] + 2), Grey(178));
    EXPECT_EQ(At(x1, T + B.RowY[2] + 2), Grey(178));
    EXPECT_EQ(At(x1 + 1, T + B.RowY[2] + 2), White);
    // Horizontal lines above every row and along the bottom, through x1.
    EXPECT_EQ(At(MG() + B.ColX[0] + 3, T + B.RowY[1] - 1), Grey(178));
    EXPECT_EQ(At(x1, T + B.RowY[2] - 1), Grey(178));
    EXPECT_EQ(At(MG() + 3, T + B.Height - 1), Grey(178));
    EXPECT_EQ(At(MG() + 3, T + B.Height), White);
}

// The selection runs from after 'a' in the first paragraph to after 'd' in the second. The first
// line's end is highlighted one space wide past line0.Width: 3 pixels past it is selected, 8
// pixels past it is white. The flash then covers 'ef' in block 1 and leaves the first paragraph
// white.
TEST_F(PaintTest, SelectionAndFlashRanges) {
    Build("abc\n\ndef\n");
    const TZTBlockLayout& first = Layout.Blocks(0);
    const TZTBlockLayout& second = Layout.Blocks(1);
    const TZTLine& line0 = first.Containers[0]->Lines[0];
    const TZTLine& line1 = second.Containers[0]->Lines[0];
    // The bottom row of a line is line gap, never ink.
    const int32_t bottom0 = first.Top + line0.Height - 1, bottom1 = second.Top + line1.Height - 1;
    Paint({.HasSelection = true, .SelStart = ZTPos(0, 0, 1), .SelEnd = ZTPos(1, 0, 1)});
    EXPECT_EQ(At(MG() + 1, bottom0), White) << "before the selection start";
    EXPECT_EQ(At(MG() + 8, bottom0), SelColor);
    EXPECT_EQ(At(MG() + line0.Width + 3, first.Top + 2), SelColor)
        << "line end shown one space wide";
    EXPECT_EQ(At(MG() + line0.Width + 8, first.Top + 2), White);
    EXPECT_EQ(At(MG() + 1, bottom1), SelColor);
    EXPECT_EQ(At(MG() + 8, bottom1), White) << "after the selection end";

    Paint({.FlashBlock = 1, .FlashFrom = 1, .FlashTo = 3});
    EXPECT_EQ(At(MG() + 1, bottom1), White);
    EXPECT_EQ(At(MG() + 8, bottom1), FlashColor);
    EXPECT_EQ(At(MG() + 8, bottom0), White);
}

// The monospaced text fragment gives the inline code's x range. Unselected, that range is grey
// edge to edge. A selection ending inside the code colours its left part, while its right end
// keeps the grey.
TEST_F(PaintTest, SelectedInlineCodeShowsTheSelectionOverItsBackground) {
    Build("x `code` y\n");
    const std::vector<TZTFragment> text = FragsOf(0, mfkText);
    const auto code =
        std::find_if(text.begin(), text.end(), [](const TZTFragment& f) { return f.Font.Mono; });
    ASSERT_NE(code, text.end());
    const TZTBlockLayout& B = Layout.Blocks(0);
    const int32_t bottom = B.Top + B.Containers[0]->Lines[0].Height - 1;
    const int32_t left = MG() + code->X, right = left + code->Width;
    Paint();
    EXPECT_EQ(At(left, bottom), Grey(237));
    EXPECT_EQ(At(right - 1, bottom), Grey(237));
    EXPECT_EQ(At(right, bottom), White);
    // Select "x co": the first half of the code is selected.
    Paint({.HasSelection = true, .SelStart = ZTPos(0, 0, 0), .SelEnd = ZTPos(0, 0, 4)});
    EXPECT_EQ(At(left + 1, bottom), SelColor);
    EXPECT_EQ(At(right - 2, bottom), Grey(237));
}

// The four chips are an empty required gap, a required gap with a default, a field without a value
// in Metrics.Fields and a field that has one. Fill and border are blends of white with the gap or
// field accent. The empty required gap has a red border instead, and only the field without a
// value has a dotted border.
TEST_F(PaintTest, ChipColoursFollowKindAndState) {
    Metrics.Fields["name"] = "Anna";
    Build("{{?Ort*}} {{?Stadt*=Berlin}} {{kunde}} {{name}}\n");
    const std::vector<TZTFragment> chips = FragsOf(0, mfkChip);
    ASSERT_EQ(chips.size(), 4u);
    Paint();
    constexpr TZTColor GapAccent = 0x008CD6, FieldAccent = 0xB6752E;
    struct TExpect {
        TZTColor Fill;
        TZTColor Border;
        bool Dotted;
    };
    const TExpect expected[] = {
        {ZTBlendColor(White, GapAccent, 16), ZTRGB(200, 40, 40), false}, // empty required gap
        {ZTBlendColor(White, GapAccent, 16), ZTBlendColor(White, GapAccent, 70), false},
        {ZTBlendColor(White, FieldAccent, 16), ZTBlendColor(White, FieldAccent, 70), true},
        {ZTBlendColor(White, FieldAccent, 16), ZTBlendColor(White, FieldAccent, 70), false},
    };
    for (size_t i = 0; i < chips.size(); ++i) {
        TZTRect r;
        TZTFontSpec font;
        ASSERT_TRUE(Layout.ChipInfo(ZTPos(0, 0, chips[i].CharStart), r, font));
        const int32_t mid = (r.Top + r.Bottom) / 2;
        EXPECT_EQ(At(r.Left + 2, mid), expected[i].Fill) << "chip " << i;
        // A dotted side has a dot in one of two neighbouring rows.
        const auto side = [&](int32_t AX) {
            return At(AX, mid) == expected[i].Border || At(AX, mid + 1) == expected[i].Border;
        };
        EXPECT_TRUE(side(r.Left)) << "chip " << i;
        EXPECT_TRUE(side(r.Right - 1)) << "chip " << i;
        EXPECT_EQ(At(r.Right, mid), White) << "chip " << i;
        // Starting and stopping 4 pixels inside skips the corners; any non-border pixel along the
        // top edge means the border is dotted.
        int border = 0, gaps = 0;
        for (int32_t x = r.Left + 4; x < r.Right - 4; ++x)
            (At(x, r.Top) == expected[i].Border ? border : gaps)++;
        EXPECT_GT(border, 0) << "chip " << i;
        EXPECT_EQ(gaps > 0, expected[i].Dotted) << "chip " << i;
    }
}

// A chip inside the selection shows the selection colour under its tint, as the
// text around it does; a chip outside keeps the background.
TEST_F(PaintTest, SelectedChipsTakeTheSelectionColour) {
    Build("a {{?Ort}} b {{kunde}} c {{?Name}}\n");
    const std::vector<TZTFragment> chips = FragsOf(0, mfkChip);
    ASSERT_EQ(chips.size(), 3u);
    // From inside "a " to just after the field: the first two chips are selected.
    Paint({.HasSelection = true, .SelStart = ZTPos(0, 0, 1), .SelEnd = ZTPos(0, 0, 7)});
    constexpr TZTColor GapAccent = 0x008CD6, FieldAccent = 0xB6752E;
    // The same blend as for unselected chips, with SelColor in place of white as the base.
    const TZTColor expected[] = {ZTBlendColor(SelColor, GapAccent, 16),
                                 ZTBlendColor(SelColor, FieldAccent, 16),
                                 ZTBlendColor(White, GapAccent, 16)};
    for (size_t i = 0; i < chips.size(); ++i) {
        TZTRect r;
        TZTFontSpec font;
        ASSERT_TRUE(Layout.ChipInfo(ZTPos(0, 0, chips[i].CharStart), r, font));
        EXPECT_EQ(At(r.Right - 3, (r.Top + r.Bottom) / 2), expected[i]) << "chip " << i;
    }
}

// OnLoad supplies red.png from memory, and Metrics.Images gives the layout its 20 x 10 size.
// missing.png cannot load, because no base folder is set and the hook ignores it, so a framed grey
// placeholder fills its rect.
TEST_F(PaintTest, ImagesAndPlaceholders) {
    Metrics.Images["red.png"] = {20, 10};
    Images.OnLoad = [](QObject*, const std::string& AUrl, QImage& APicture, bool& AHandled) {
        if (AUrl != "red.png") return;
        APicture = QImage(20, 10, QImage::Format_ARGB32);
        APicture.fill(Qt::red);
        AHandled = true;
    };
    Build("![Bild](red.png) ![Fehlt](missing.png)\n");
    const std::vector<TZTFragment> images = FragsOf(0, mfkImage);
    ASSERT_EQ(images.size(), 2u);
    Paint();
    TZTRect red, missing;
    ASSERT_TRUE(Layout.ImageRect(ZTPos(0, 0, images[0].CharStart), red));
    ASSERT_TRUE(Layout.ImageRect(ZTPos(0, 0, images[1].CharStart), missing));
    EXPECT_EQ(At(red.Left, red.Top), ZTRGB(255, 0, 0));
    EXPECT_EQ(At(red.Right - 1, red.Bottom - 1), ZTRGB(255, 0, 0));
    EXPECT_NE(At(red.Right, red.Bottom - 1), ZTRGB(255, 0, 0));
    EXPECT_EQ(At(missing.Left, missing.Top + 3), Grey(178)) << "placeholder frame";
    EXPECT_EQ(At(missing.Right - 1, missing.Top + 3), Grey(178));
    EXPECT_EQ(At(missing.Left + 1, missing.Top + 1), Grey(237)) << "placeholder fill";
}

// Levels 0 to 3 cycle disc, circle, square, disc. The centre lies midway across MarkerWidth minus
// MarkerGap and 0.4 ascent above the marker baseline. d is the probe distance toward the corner:
// with an ascent of 10, d is max(5, 4) = 5, so the corner probe sits 2 pixels up and left of the
// centre.
TEST_F(PaintTest, BulletShapesByLevel) {
    Build("- a\n  - b\n    - c\n      - d\n");
    ASSERT_EQ(Layout.Count(), 4);
    Paint();
    const TZTFontSpec normal = ZTFontSpec(mfrNormal, false, false, false, false);
    const int32_t asc = Metrics.Ascent(normal);
    const int32_t d = std::max(5, asc * 45 / 100);
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(Doc.Blocks(i).Level, i);
        const TZTBlockLayout& B = Layout.Blocks(i);
        const int32_t cx = MG() + B.MarkerX + (B.MarkerWidth - Layout.Params().MarkerGap) / 2;
        const int32_t cy = B.Top + B.MarkerBaseline - asc * 4 / 10;
        const TZTColor centre = At(cx, cy), corner = At(cx - d / 2, cy - d / 2);
        switch (i % 3) {
        case 0: // disc
            EXPECT_EQ(centre, Black) << "level " << i;
            EXPECT_NE(corner, Black) << "level " << i;
            break;
        case 1: // circle
            EXPECT_EQ(centre, White) << "level " << i;
            EXPECT_NE(At(cx, cy - d / 2), White) << "level " << i;
            break;
        default: // square
            EXPECT_EQ(centre, Black) << "level " << i;
            EXPECT_EQ(corner, Black) << "level " << i;
        }
    }
}

// Counts how often the painter asks for a font's ascent: once per drawn text.
class TCountingMetrics : public TZTFakeMetrics {
public:
    int32_t Ascent(const TZTFontSpec& AFont) const override {
        ++Calls;
        return TZTFakeMetrics::Ascent(AFont);
    }
    // mutable because Ascent is const; the test resets it before each Paint so calls made during
    // layout are not counted.
    mutable int Calls = 0;
};

// The document has 3000 short paragraphs and then one paragraph of 2000 words. With a 60-pixel
// clip at block 1500, fewer than 20 ascent queries show that only nearby blocks are drawn. Inside
// the long paragraph, fewer than 60 show that only its visible lines are drawn.
TEST_F(PaintTest, OnlyVisibleBlocksAndLinesAreDrawn) {
    std::string markdown;
    for (int i = 0; i < 3000; ++i) markdown += "Zeile " + std::to_string(i) + "\n\n";
    // One long paragraph whose lines reach far beyond the clip.
    for (int i = 0; i < 2000; ++i) markdown += "Wort" + std::to_string(i) + " ";
    markdown += "\n";
    TCountingMetrics counting;
    ZTParseMarkdown(markdown, Doc, true);
    Layout.SetMetrics(&counting);
    Layout.Build(&Doc, PictureWidth);
    const TZTBlockLayout& mid = Layout.Blocks(1500);
    counting.Calls = 0;
    Paint({.ScrollY = mid.Top, .Clip = QRect(0, 0, PictureWidth, 60)});
    EXPECT_GT(counting.Calls, 0);
    EXPECT_LT(counting.Calls, 20);

    const TZTBlockLayout& last = Layout.Blocks(Layout.Count() - 1);
    ASSERT_GT(last.Containers[0]->LineCount(), 100);
    counting.Calls = 0;
    Paint({.ScrollY = last.Top + last.Height / 2, .Clip = QRect(0, 0, PictureWidth, 60)});
    EXPECT_GT(counting.Calls, 0);
    EXPECT_LT(counting.Calls, 60);
}

// An empty document still fills the clip. The rectangle at 10,20 sized 30 x 40 covers x 10..39 and
// y 20..59, and the first pixel beyond each edge stays magenta.
TEST_F(PaintTest, ClipRectangleIsFilledWithTheBackground) {
    Build("");
    Paint({.Clip = QRect(10, 20, 30, 40)});
    EXPECT_EQ(At(10, 20), White);
    EXPECT_EQ(At(39, 59), White);
    EXPECT_EQ(At(40, 59), ZTRGB(255, 0, 255));
    EXPECT_EQ(At(39, 60), ZTRGB(255, 0, 255));
}

} // namespace
