// The PDF writer: exact object texts, numbering, fields, links, and what qpdf and
// poppler make of the files.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "export/ztpdf.h"
#include "export/ztpdfwriter.h"
#include "model/ztparser.h"
#include "ztpdftestbytes.h"
#include "ztpdftools.h"

namespace {

// Compression is off so object bodies can be matched as plain text. The fixed clock keeps the
// creation date, and so the bytes, the same between runs.
TZTPdfOptions Options() {
    TZTPdfOptions o = ZTPdfDefaultOptions();
    o.Compress = false;
    o.Clock = [] { return std::time_t(1700000000); };
    return o;
}

// The document lives on the heap and belongs to the caller; Pdf keeps it alive only for the length
// of its own call.
std::unique_ptr<TZTDocument> Doc(std::string_view AMarkdown) {
    auto doc = std::make_unique<TZTDocument>();
    ZTParseMarkdown(AMarkdown, *doc, true);
    return doc;
}

// Produces the file bytes in memory with ZTPdfBytes; nothing is written to disk.
std::string Pdf(std::string_view AMarkdown, TZTPdfMode AMode = pmFlat,
                const TZTPdfOptions& AOptions = Options()) {
    return ZTPdfBytes(*Doc(AMarkdown), AOptions, AMode);
}

// The body of object N ("N 0 obj\n" up to "endobj").
std::string Obj(const std::string& APdf, int32_t N) {
    const std::string head = "\n" + std::to_string(N) + " 0 obj\n";
    const size_t at = APdf.find(head);
    if (at == std::string::npos) return {};
    const size_t from = at + head.size();
    // The body keeps the line break before endobj, which is why the expected bodies below end in a
    // newline.
    return APdf.substr(from, APdf.find("endobj\n", from) - from);
}

bool Has(const std::string& S, std::string_view APart) {
    return S.find(APart) != std::string::npos;
}

TEST(ZTPdfSyntax, NumbersColoursAndStrings) {
    using namespace ztpdf;
    // PN writes tenths as a decimal without trailing zeros: 123 gives 12.3, 120 gives 12 and -5
    // gives -0.5.
    EXPECT_EQ(PN(120), "12");
    EXPECT_EQ(PN(123), "12.3");
    EXPECT_EQ(PN(-5), "-0.5");
    EXPECT_EQ(PN(0), "0");
    EXPECT_EQ(PN(-120), "-12");
    // CN turns 0..255 into a fraction cut off, not rounded, at three places. So 128/255 = 0.50196
    // gives 0.501, 1/255 gives 0.003 and 255 gives 1.
    EXPECT_EQ(CN(0), "0");
    EXPECT_EQ(CN(255), "1");
    EXPECT_EQ(CN(128), "0.501");
    EXPECT_EQ(CN(1), "0.003");
    // PdfLit escapes parentheses and backslash, and writes the newline and each byte above 0x7F as
    // three octal digits, as the two UTF-8 bytes of ä show.
    EXPECT_EQ(PdfLit("a(b)\\c\n\xC3\xA4"), "(a\\(b\\)\\\\c\\012\\303\\244)");
    // PdfText keeps plain ASCII as a literal and turns anything else into UTF-16 hex after the
    // FEFF mark, with the emoji written as a surrogate pair.
    EXPECT_EQ(PdfText("Brief"), "(Brief)");
    EXPECT_EQ(PdfText("Grüße 😀"), "<FEFF0047007200FC00DF00650020D83DDE00>");
    // Utf8ToWinAnsi maps each character to one WinAnsi byte and writes "?" for anything the code
    // page lacks, such as the snowman.
    EXPECT_EQ(Utf8ToWinAnsi("Grüße € – “x” ☃"), "Gr\xFC\xDF\x65 \x80 \x96 \x93x\x94 ?");
}

TEST(ZTPdfWriter, PageGeometryAndItsLimits) {
    const std::string pdf = Pdf("Text");
    // 595.3 by 841.9 points is A4, written in tenths as PN does.
    EXPECT_TRUE(Has(Obj(pdf, 5), "/MediaBox [0 0 595.3 841.9]"));
    // Base size 110: "Text" at 11 pt, on the first baseline below the top margin.
    EXPECT_TRUE(Has(Obj(pdf, 6), "BT /F1 11 Tf 85 "));
    // Margins of 100 on both sides leave no text width, so the writer throws with this message.
    TZTPdfOptions o = Options();
    o.MarginLeft = o.MarginRight = 100;
    try {
        Pdf("Text", pmFlat, o);
        ADD_FAILURE() << "no error";
    } catch (const EZTPdfError& e) {
        EXPECT_STREQ(e.what(), "Die Seitenränder lassen keinen Platz für Text");
    }
    o = Options();
    // Font sizes are held between 6 and 40 points: 3 is raised to 6 and 50 is lowered to 40.
    o.FontSize = 3;
    EXPECT_TRUE(Has(Obj(Pdf("Text", pmFlat, o), 6), "/F1 6 Tf"));
    o.FontSize = 50;
    EXPECT_TRUE(Has(Obj(Pdf("Text", pmFlat, o), 6), "/F1 40 Tf"));
    o.FontSize = 10.25; // rounds half away from zero: 102.5 → 103
    EXPECT_TRUE(Has(Obj(Pdf("Text", pmFlat, o), 6), "/F1 10.3 Tf"));
}

TEST(ZTPdfWriter, FileStructureOfAFlatFile) {
    const std::string pdf = Pdf("Hallo **Welt**");
    // The header is 15 bytes: "%PDF-1.5" and its newline take 9, then a comment of four high bytes
    // between "%" and a newline.
    EXPECT_EQ(pdf.substr(0, 15), "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    EXPECT_EQ(Obj(pdf, 1), "<< /Type /Catalog /Pages 2 0 R /Lang (de) >>\n");
    EXPECT_EQ(Obj(pdf, 2), "<< /Type /Pages /Count 1 /Kids [5 0 R ] >>\n");
    // The date is expected in local time and built the same way here, so the test holds in any
    // time zone.
    std::tm local{};
    const std::time_t t = 1700000000;
    localtime_r(&t, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &local);
    EXPECT_EQ(Obj(pdf, 3),
              "<< /Producer (TZTEdit) /CreationDate (D:" + std::string(date) + ") >>\n");
    // There are two fonts, F1 for plain text and F2 for the bold word, at objects 7 and 12.
    EXPECT_EQ(Obj(pdf, 4), "<< /Font << /F1 7 0 R /F2 12 0 R >> >>\n");
    EXPECT_EQ(Obj(pdf, 5), "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.3 841.9] /Resources 4 "
                           "0 R /Contents 6 0 R >>\n");
    // With a Type0 font and Identity-H, text is drawn as two-byte glyph ids rather than
    // characters, and object 11 maps them back to Unicode.
    EXPECT_EQ(Obj(pdf, 7), "<< /Type /Font /Subtype /Type0 /BaseFont /ZTPDFA+LiberationSans "
                           "/Encoding /Identity-H /DescendantFonts [8 0 R] /ToUnicode 11 0 R >>\n");
    EXPECT_TRUE(Has(Obj(pdf, 8), "/CIDToGIDMap /Identity"));
    EXPECT_EQ(Obj(pdf, 9),
              "<< /Type /FontDescriptor /FontName /ZTPDFA+LiberationSans /Flags 32 "
              "/FontBBox [-203 -211 1022 905] /ItalicAngle 0 /Ascent 905 /Descent -211 "
              "/CapHeight 687 /StemV 80 /FontFile2 10 0 R >>\n");
    // With Compress off, the embedded font file carries no filter.
    EXPECT_TRUE(Has(Obj(pdf, 10), "<< /Length1 "));
    EXPECT_FALSE(Has(Obj(pdf, 10), "/Filter"));
    // 262176 is 32 plus 262144, the standard ForceBold bit, which is set only for the bold face.
    EXPECT_TRUE(Has(Obj(pdf, 14), "/FontName /ZTPDFA+LiberationSans-Bold /Flags 262176"));
    // Cross references: 20 bytes each, every offset at the first digit of its object.
    const size_t xref = pdf.rfind("xref\n0 17\n");
    ASSERT_NE(xref, std::string::npos);
    for (int n = 1; n < 17; ++n) {
        const std::string entry = pdf.substr(xref + 10 + 20 * size_t(n), 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \n") << n;
        EXPECT_EQ(pdf.substr(std::stoull(entry.substr(0, 10)), std::to_string(n).size() + 6),
                  std::to_string(n) + " 0 obj")
            << n;
    }
    // startxref must give the offset of the xref keyword found above.
    EXPECT_TRUE(Has(pdf, "trailer\n<< /Size 17 /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
                             std::to_string(xref) + "\n%%EOF\n"));
    // The same clock gives the same bytes.
    EXPECT_EQ(Pdf("Hallo **Welt**"), pdf);
}

// An empty document writes a font dictionary with no entries and embeds no font, yet the file
// still passes the tools.
TEST(ZTPdfWriter, EmptyDocumentHasNoFonts) {
    const std::string pdf = Pdf("");
    EXPECT_EQ(Obj(pdf, 4), "<< /Font << >> >>\n");
    EXPECT_FALSE(Has(pdf, "/Type0"));
    EXPECT_EQ(ZTPdfToolComplaints(ZTWriteTestPdf(TZTDocument(), Options(), pmFlat, "empty")), "");
}

// The non-ASCII title goes out as UTF-16 hex, and the parentheses in the author's name are
// escaped.
TEST(ZTPdfWriter, InformationStrings) {
    TZTPdfOptions o = Options();
    o.Title = "Grüße";
    o.Author = "Max (M.)";
    o.Subject = "Test";
    const std::string info = Obj(Pdf("x", pmFlat, o), 3);
    EXPECT_TRUE(
        Has(info, "/Title <FEFF0047007200FC00DF0065> /Author (Max \\(M.\\)) /Subject (Test)"));
}

TEST(ZTPdfWriter, MissingAndInvisibleCharacters) {
    // A soft hyphen and a zero-width joiner draw nothing; U+4E2D is drawn as "?".
    const std::string pdf = Pdf("a\xC2\xAD"
                                "b\xE2\x80\x8D"
                                "c\xE4\xB8\xAD");
    // The expected drawing is the glyph ids of a, b, c and "?" back to back. The soft hyphen and
    // the joiner add nothing, and U+4E2D becomes "?".
    const TZTPdfFont* sans = ZTPdfBuiltinFont(pfSans);
    std::string hex;
    for (const char ch : std::string("abc?"))
        ztpdf::PutHex4(hex, uint32_t(sans->Glyph(uint8_t(ch))));
    EXPECT_TRUE(Has(Obj(pdf, 6), "<" + hex + "> Tj"));
    std::string map;
    ztpdf::PutHex4(map, uint32_t(sans->Glyph('?')));
    // The ToUnicode map sends the glyph drawn for "?" back to U+003F.
    EXPECT_TRUE(Has(Obj(pdf, 11), "<" + map + "> <003F>\n"));
}

TEST(ZTPdfWriter, LinksAreSafeAndSevenBit) {
    const std::string pdf =
        Pdf("[eins](https://example.org/ä) [zwei](javascript:alert(1)) [drei](mailto:a@b.de)");
    // Non-ASCII in an address is percent-encoded as its UTF-8 bytes. The javascript link leaves no
    // trace in the file, while mailto is kept.
    EXPECT_TRUE(Has(pdf, "/S /URI /URI (https://example.org/%C3%A4) >> >>"));
    EXPECT_TRUE(Has(pdf, "/URI (mailto:a@b.de)"));
    EXPECT_FALSE(Has(pdf, "javascript"));
    // The link annotations hang on the page object.
    EXPECT_TRUE(Has(Obj(pdf, 5), "/Annots ["));
}

TEST(ZTPdfWriter, FormFieldsWidgetsAndAppearances) {
    const std::string md = "[Link](https://a.de) [Zwei](https://b.de) {{?Name*}}\n\n"
                           "{{?a.b=1}} {{?a.b}} {{?a_b=Grüße}}";
    const std::string pdf = Pdf(md, pmForm);
    // In form mode, object 6 is the AcroForm and object 5 the Helvetica font the fields use, so
    // the first page moves to object 7.
    EXPECT_EQ(Obj(pdf, 1), "<< /Type /Catalog /Pages 2 0 R /AcroForm 6 0 R /Lang (de) >>\n");
    EXPECT_EQ(Obj(pdf, 5), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding "
                           "/WinAnsiEncoding >>\n");
    // The first page is object 7; its links come before its widgets.
    const std::string page = Obj(pdf, 7);
    // Captures the first three annotation references of the page, in their order.
    const std::smatch m = [&] {
        std::smatch r;
        std::regex_search(page, r, std::regex("/Annots \\[(\\d+) 0 R (\\d+) 0 R (\\d+) 0 R "));
        return r;
    }();
    // Four is the whole match plus the three groups.
    ASSERT_EQ(m.size(), 4u) << page;
    EXPECT_TRUE(Has(Obj(pdf, std::stoi(m[1])), "/Subtype /Link"));
    EXPECT_TRUE(Has(Obj(pdf, std::stoi(m[2])), "/Subtype /Link"));
    const std::string name = Obj(pdf, std::stoi(m[3]));
    EXPECT_TRUE(Has(name, "/Subtype /Widget"));
    // /F 4 is the standard Print flag, and /P points the widget at page object 7.
    EXPECT_TRUE(Has(name, "/F 4 /P 7 0 R /DA (/Helv 11 Tf 0 g)"));
    // The required field gets a red border and Ff 2.
    EXPECT_TRUE(Has(name, "/MK << /BG [1 0.973 0.882] /BC [0.784 0.157 0.157] >> /FT /Tx /T (Name) "
                          "/TU (Name) /Ff 2 >>"));
    // The appearance stream is the object right after its widget. An empty field draws its frame
    // but no text.
    const std::string ap = Obj(pdf, std::stoi(m[3]) + 1);
    EXPECT_TRUE(Has(ap, "/Type /XObject /Subtype /Form /BBox [0 0 "));
    EXPECT_TRUE(Has(ap, "0.784 0.157 0.157 RG\n0.75 w\n"));
    EXPECT_FALSE(Has(ap, "BT /Helv"));
    // "a.b" twice: one parent with two kids; "a_b" keeps a name of its own.
    EXPECT_TRUE(Has(pdf, "<< /FT /Tx /T (a_b) /TU (a.b) /Ff 0 /V (1) /Kids ["));
    EXPECT_TRUE(Has(pdf, "/T (a_b_2) /TU (a_b) /Ff 0 /V <FEFF0047007200FC00DF0065>"));
    // The default Grüße is drawn as WinAnsi octal bytes in its appearance.
    EXPECT_TRUE(Has(pdf, "(Gr\\374\\337e) Tj ET\n"));
    // The two a.b widgets point at their shared parent.
    EXPECT_EQ(std::regex_search(pdf, std::regex("/Parent \\d+ 0 R")), true);
    // The AcroForm lists Helvetica as its default resource and sets NeedAppearances.
    EXPECT_TRUE(Has(Obj(pdf, 6), "/DR << /Font << /Helv 5 0 R >> >> /DA (/Helv 0 Tf 0 g) "
                                 "/NeedAppearances true >>"));
    // In a flat file the gaps are text, and there is no form.
    const std::string flat = Pdf(md, pmFlat);
    // The same Markdown in flat mode has no form objects and a single page at object 5.
    EXPECT_FALSE(Has(flat, "/AcroForm"));
    EXPECT_FALSE(Has(flat, "/Widget"));
    EXPECT_TRUE(Has(Obj(flat, 2), "/Kids [5 0 R ]"));
    // A form file without gaps is a flat file.
    EXPECT_FALSE(Has(Pdf("Kein Formular", pmForm), "/AcroForm"));
}

TEST(ZTPdfWriter, PicturesFromTheHostAndTheBaseFolder) {
    TZTPdfOptions o = Options();
    // The left column is transparent, so the picture's alpha has to go into a soft mask.
    const std::string png = ZTMakePng(2, 2, 6, 8, false, [](uint32_t X, uint32_t) {
        return TZTRgba{255, 0, 0, uint8_t(X ? 255 : 0)};
    });
    const std::string jpeg = ZTMakeJpegHeader(0xC0, 8, 8, 1);
    int loads = 0;
    // Counts every call and fills bytes only for the two known addresses, so c.png fails.
    o.OnLoadImage = [&](const std::string& AUrl, std::string& ABytes) {
        ++loads;
        if (AUrl == "a.png") ABytes = png;
        if (AUrl == "b.jpg") ABytes = jpeg;
        return !ABytes.empty();
    };
    const std::string pdf = Pdf("![A](a.png) ![A](a.png) ![B](b.jpg) ![Fehlt](c.png)", pmFlat, o);
    EXPECT_EQ(loads, 3); // once per address, failures included
    EXPECT_TRUE(Has(pdf, "/XObject << /Im1 "));
    // The PNG becomes an RGB image with a soft mask; the mask is a 2 by 2 grey image of 4 alpha
    // bytes.
    EXPECT_TRUE(Has(pdf, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                         "/BitsPerComponent 8 /SMask "));
    EXPECT_TRUE(
        Has(pdf, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 4 >>"));
    // The JPEG is passed through unchanged under DCTDecode, its bytes right after "stream".
    EXPECT_TRUE(Has(pdf, "/Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter "
                         "/DCTDecode /Length " +
                             std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg));
    // The missing picture is a placeholder: a framed grey box.
    EXPECT_TRUE(Has(pdf, " re S\n"));

    // Without a loader, relative addresses come from the base folder only.
    const std::string dir = ::testing::TempDir() + "pdfimages";
    ZTRunTool("mkdir -p '" + dir + "'");
    std::ofstream(dir + "/bild.bmp", std::ios::binary) << ZTMakeBmp(3, 1, [](uint32_t, uint32_t) {
        return TZTRgba{0, 0, 255, 255};
    });
    o = Options();
    o.ImageBasePath = dir;
    // Only a plain relative name is loaded. A path through ".." and an absolute path to the same
    // file are both refused.
    EXPECT_TRUE(Has(Pdf("![x](bild.bmp)", pmFlat, o), "/Width 3 /Height 1"));
    EXPECT_FALSE(Has(Pdf("![x](../pdfimages/bild.bmp)", pmFlat, o), "/Width 3"));
    EXPECT_FALSE(Has(Pdf("![x](" + dir + "/bild.bmp)", pmFlat, o), "/Width 3"));
    // With Compress on, the image data gets FlateDecode.
    o.Compress = true;
    const std::string packed = Pdf("![x](bild.bmp)", pmFlat, o);
    EXPECT_TRUE(Has(packed, "/BitsPerComponent 8 /Filter /FlateDecode"));
}

TEST(ZTPdfWriter, DocumentHasGaps) {
    // Only {{?…}} gaps count, including gaps inside tables; {{datum}} is not one.
    EXPECT_FALSE(ZTDocumentHasGaps(*Doc("Text {{datum}}")));
    EXPECT_TRUE(ZTDocumentHasGaps(*Doc("Text {{?Ort}}")));
    EXPECT_TRUE(ZTDocumentHasGaps(*Doc("| a |\n|---|\n| {{?x}} |")));
}

} // namespace
