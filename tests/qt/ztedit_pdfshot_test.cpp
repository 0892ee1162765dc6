// The PDF page beside the control's own painting of the same document: rendered at
// 96 dpi (one screen pixel is 0.75 pt in both), the text lines fall into the same
// bands. Loose on purpose: the screen and the PDF use different font engines.
#include <cstdlib>
#include <vector>

#include <QImage>

#include "ztedit_fixture.h"

namespace {

// Top edges of the horizontal bands that hold dark pixels (text, markers).
std::vector<int> TextBands(const QImage& AImage, QRect AArea) {
    std::vector<int> tops;
    bool inside = false;
    for (int y = AArea.top(); y <= AArea.bottom() && y < AImage.height(); ++y) {
        bool dark = false;
        for (int x = AArea.left(); x <= AArea.right() && x < AImage.width() && !dark; ++x)
            dark = qGray(AImage.pixel(x, y)) < 100;
        if (dark && !inside) tops.push_back(y - AArea.top());
        inside = dark;
    }
    return tops;
}

class TZTEditPdfShotTest : public TZTEditTest {};

TEST_F(TZTEditPdfShotTest, PdfPageShowsTheSameLinesAsTheControl) {
    Edit->resize(640, 560);
    Load("# Rechnung\n\nSehr geehrte Frau Müller,\n\nanbei die Rechnung für März.\n\n"
         "- Beratung\n- Umsetzung\n- Abnahme\n\nMit freundlichen Grüßen");
    const QImage screen = Edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::string dir = ::testing::TempDir();
    ASSERT_TRUE(Edit->SaveToPdf(dir + "/shot.pdf", pmFlat));
    const std::string render =
        "pdftoppm -r 96 -f 1 -l 1 -png -singlefile '" + dir + "/shot.pdf' '" + dir + "/shot'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    const QImage page =
        QImage(QString::fromStdString(dir + "/shot.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    // The content areas: below the PDF's 20 mm top margin (76 px) from its 30 mm left
    // margin (113 px); inside the control's frame.
    const std::vector<int> pdf = TextBands(page, QRect(113, 76, 600, 480));
    const std::vector<int> control = TextBands(screen, Edit->contentsRect().adjusted(0, 0, -20, 0));
    ASSERT_EQ(pdf.size(), 7u); // heading, two paragraphs, three items, one paragraph
    ASSERT_EQ(control.size(), pdf.size());
    for (size_t i = 0; i < pdf.size(); ++i)
        EXPECT_NEAR(pdf[i], control[i], 12 + pdf[i] / 6) << "line " << i;
}

} // namespace
