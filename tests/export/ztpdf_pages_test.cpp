// Pagination and what the tools read from whole files: keep-together rules, long
// tables, pictures and words larger than a page, page numbers, random documents.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "export/ztpdf.h"
#include "model/ztparser.h"
#include "support/ztrandomdoc.h"
#include "ztpdftestbytes.h"
#include "ztpdftools.h"

namespace {

// Every file made here stamps the same fixed time, so repeated runs produce the same bytes; all
// other settings are the writer's defaults.
TZTPdfOptions Options() {
    TZTPdfOptions o = ZTPdfDefaultOptions();
    o.Clock = [] { return std::time_t(1700000000); };
    return o;
}

// Parses the Markdown into a fresh document and writes it through ZTWriteTestPdf under the given
// name. The returned path is what pdfinfo, pdffonts, qpdf and the page helpers open.
std::string WriteFile(std::string_view AMarkdown, const std::string& AName,
                      TZTPdfMode AMode = pmFlat, const TZTPdfOptions& AOptions = Options()) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, true);
    return ZTWriteTestPdf(doc, AOptions, AMode, AName);
}

// Each line is its own paragraph because of the blank line after it, and its number makes every
// one findable. For example, Filler(2) gives "Füller 0" and "Füller 1".
std::string Filler(int ALines) {
    std::string md;
    for (int i = 0; i < ALines; ++i) md += "Füller " + std::to_string(i) + "\n\n";
    return md;
}

// Counts overlapping hits too, since each search restarts one byte after the last hit: "aa" in
// "aaa" counts 2.
int Count(const std::string& S, const std::string& APart) {
    int n = 0;
    for (size_t at = S.find(APart); at != std::string::npos; at = S.find(APart, at + 1)) ++n;
    return n;
}

// Ninety filler paragraphs push the text onto at least two pages, so the page number line can be
// checked on both the first and the last page.
TEST(ZTPdfPages, ToolsAcceptAFullDocument) {
    TZTPdfOptions o = Options();
    o.Title = "Prüfung";
    o.PageNumbers = true;
    std::string md = "# Überschrift\n\nÄrger mit Öl und Übermut, **fett** *kursiv* `code`.\n\n"
                     "> Zitat\n\n- eins\n- zwei\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n";
    md += Filler(90);
    const std::string file = WriteFile(md, "full", pmFlat, o);
    EXPECT_EQ(ZTPdfToolComplaints(file), "");
    const std::string info = ZTRunTool("pdfinfo '" + file + "'").Out;
    // pdfinfo pads its labels with spaces, so the title line is matched with that exact padding.
    EXPECT_NE(info.find("Title:           Prüfung"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const int pages = ZTPdfPageCount(file);
    EXPECT_GE(pages, 2);
    const std::string fonts = ZTRunTool("pdffonts '" + file + "'").Out;
    // The trailing space keeps the plain face's name from also matching its Bold or Italic
    // variant.
    for (const char* face : {"ZTPDFA+LiberationSans ", "ZTPDFA+LiberationSans-Bold ",
                             "ZTPDFA+LiberationSans-Italic ", "ZTPDFA+LiberationMono "})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << fonts;
    // The flat file embeds its own faces and never uses Helvetica, unlike the form file in the
    // next test.
    EXPECT_EQ(fonts.find("Helvetica"), std::string::npos);
    const std::string first = ZTPdfPageText(file, 1);
    const std::vector<std::string> order = {"Überschrift", "Ärger mit Öl und Übermut",
                                            "fett",        "Zitat",
                                            "eins",        "zwei",
                                            "Füller 0",    "Seite 1 von " + std::to_string(pages)};
    // Each word is searched for from the last hit onward, so the list must appear in this order. A
    // missing word leaves the position unchanged, so later words are still checked.
    size_t at = 0;
    for (const std::string& word : order) {
        const size_t next = first.find(word, at);
        EXPECT_NE(next, std::string::npos) << word << "\n" << first;
        if (next != std::string::npos) at = next;
    }
    // The footer on the last page names the same count, e.g. "Seite 3 von 3".
    EXPECT_NE(ZTPdfPageText(file, pages)
                  .find("Seite " + std::to_string(pages) + " von " + std::to_string(pages)),
              std::string::npos);
}

// Two gaps share the name Ort, "=Köln" supplies the default value, and the star on Name makes that
// field required.
TEST(ZTPdfPages, FormFieldsAsQpdfListsThem) {
    const std::string file =
        WriteFile("Name {{?Name*}}, Ort {{?Ort=Köln}}\n\nNoch einmal {{?Ort}}", "formjson", pmForm);
    EXPECT_EQ(ZTPdfToolComplaints(file), "");
    const std::string json = ZTRunTool("qpdf --json --json-key=acroform '" + file + "'").Out;
    EXPECT_EQ(Count(json, "\"fieldtype\": \"/Tx\""), 3) << json; // Name, the Ort parent, its kid
    EXPECT_EQ(Count(json, "\"fullname\": \"Ort\""), 2) << json;
    EXPECT_NE(json.find("\"fullname\": \"Name\""), std::string::npos);
    // Flag 2 is the standard Required bit, coming from the star on Name.
    EXPECT_NE(json.find("\"fieldflags\": 2"), std::string::npos);
    EXPECT_NE(json.find("\"value\": \"u:Köln\""), std::string::npos) << json;
    const std::string fonts = ZTRunTool("pdffonts '" + file + "'").Out;
    // Form files draw their fields with Helvetica, the reverse of the flat-file check.
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos);
}

TEST(ZTPdfPages, ParagraphsAvoidWidowsAndOrphans) {
    // Ten lines of one paragraph after more and more filler: a page never ends with its
    // first line alone nor starts with its last line alone.
    std::string para;
    // The backslash before each newline makes a hard line break, so the ten lines stay one
    // paragraph; the last line has none.
    for (int i = 1; i <= 10; ++i) para += "Zeile" + std::to_string(i) + (i < 10 ? "\\\n" : "\n");
    std::set<int> splits;
    // Raising the filler one paragraph at a time walks the page end through the paragraph.
    for (int filler = 28; filler <= 40; ++filler) {
        const std::string file = WriteFile(Filler(filler) + para, "widow" + std::to_string(filler));
        const std::string first = ZTPdfPageText(file, 1);
        int onFirst = 0;
        // The newline after the number keeps Zeile1 from also matching Zeile10.
        for (int i = 1; i <= 10; ++i)
            onFirst += first.find("Zeile" + std::to_string(i) + "\n") != std::string::npos;
        // One line on the first page would be an orphan; nine would leave the last line alone on
        // the next page.
        EXPECT_NE(onFirst, 1) << filler;
        EXPECT_NE(onFirst, 9) << filler;
        splits.insert(onFirst);
    }
    // The range covers a page end falling anywhere in the paragraph.
    EXPECT_TRUE(splits.count(0) && splits.count(8) && splits.count(10));
}

// With filler moving the page end past it, the heading and the second line of its paragraph appear
// on the same page or not at all. So the heading never stays behind with only part of what follows
// it.
TEST(ZTPdfPages, HeadingsKeepWithTheirNextLines) {
    for (int filler = 30; filler <= 40; ++filler) {
        const std::string file =
            WriteFile(Filler(filler) + "## Titel\n\nErste Zeile\\\nzweite Zeile\n",
                      "keep" + std::to_string(filler));
        for (int page = 1; page <= ZTPdfPageCount(file); ++page) {
            const std::string text = ZTPdfPageText(file, page);
            const bool heading = text.find("Titel") != std::string::npos;
            EXPECT_EQ(heading, text.find("zweite Zeile") != std::string::npos) << filler;
        }
    }
}

// 120 rows need at least three pages, and each page must start with the header. rfind with
// position 0 only tests the start of the page text.
TEST(ZTPdfPages, LongTablesRepeatTheirHeader) {
    std::string md = "| Kopf | Wert |\n|---|---|\n";
    for (int i = 0; i < 120; ++i)
        md += "| Zeile " + std::to_string(i) + " | " + std::to_string(i) + " |\n";
    const std::string file = WriteFile(md, "table");
    EXPECT_EQ(ZTPdfToolComplaints(file), "");
    const int pages = ZTPdfPageCount(file);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(ZTPdfPageText(file, page).rfind("Kopf", 0), 0u) << page;
    EXPECT_NE(ZTPdfPageText(file, pages).find("Zeile 119"), std::string::npos);
    // A header is never left alone at the bottom of a page.
    const std::string after = WriteFile(Filler(37) + md, "table2");
    // Either the header and the first row share the first page, or neither is there.
    const std::string first = ZTPdfPageText(after, 1);
    EXPECT_EQ(first.find("Kopf") == std::string::npos, first.find("Zeile 0") == std::string::npos);
}

TEST(ZTPdfPages, ThingsLargerThanAPage) {
    // A word of 100,000 characters is broken over lines and pages.
    const std::string file =
        WriteFile("Anfang\n\n" + std::string(100000, 'W') + "\n\nEnde", "word");
    EXPECT_EQ(ZTPdfToolComplaints(file), "");
    EXPECT_GE(ZTPdfPageCount(file), 3);
    EXPECT_NE(ZTPdfPageText(file, ZTPdfPageCount(file)).find("Ende"), std::string::npos);

    // A picture taller than a page stands on its own page and the text goes on after it.
    TZTPdfOptions o = Options();
    // The loader ignores the address and returns the same tall one-colour PNG every time.
    o.OnLoadImage = [](const std::string&, std::string& ABytes) {
        ABytes = ZTMakePng(2, 2000, 2, 8, false, [](uint32_t, uint32_t) {
            return TZTRgba{0, 128, 0, 255};
        });
        return true;
    };
    const std::string tall = WriteFile("Davor\n\n![hoch](h.png)\n\nDanach", "tall", pmFlat, o);
    EXPECT_EQ(ZTPdfToolComplaints(tall), "");
    // Three pages: the text before, the picture alone, then the text after.
    ASSERT_EQ(ZTPdfPageCount(tall), 3);
    EXPECT_NE(ZTPdfPageText(tall, 3).find("Danach"), std::string::npos);
}

// Five thousand and one pictures make more pages than the writer accepts. The error must come
// before any byte reaches the stream, which the last check confirms.
TEST(ZTPdfPages, TooManyPagesFailBeforeWriting) {
    TZTPdfOptions o = Options();
    o.OnLoadImage = [](const std::string&, std::string& ABytes) {
        ABytes = ZTMakePng(1, 1100, 0, 8, false, [](uint32_t, uint32_t) {
            return TZTRgba{0, 0, 0, 255};
        });
        return true;
    };
    std::string md;
    for (int i = 0; i < 5001; ++i) md += "![](p.png)\n\n";
    TZTDocument doc;
    ZTParseMarkdown(md, doc, true);
    std::ostringstream out;
    try {
        ZTWritePdf(doc, out, o, pmFlat);
        ADD_FAILURE() << "no error";
    } catch (const EZTPdfError& e) {
        EXPECT_STREQ(e.what(), "Das Dokument ist zu lang für ein PDF");
    }
    EXPECT_TRUE(out.str().empty());
}

class ZTPdfRandom : public ::testing::TestWithParam<uint32_t> {};

// One random document is written in both modes, with page numbers and compression chosen by the
// seed. The tools must raise no complaint either way.
TEST_P(ZTPdfRandom, RandomDocumentsPassQpdfInBothModes) {
    TZTRandom rng(GetParam());
    TZTDocument doc;
    ZTRandomDocument(rng, doc, {40, false});
    TZTPdfOptions o = Options();
    o.PageNumbers = rng() % 2;
    o.Compress = rng() % 2;
    for (const TZTPdfMode mode : {pmFlat, pmForm}) {
        const std::string file =
            ZTWriteTestPdf(doc, o, mode, "random" + std::to_string(GetParam()));
        EXPECT_EQ(ZTPdfToolComplaints(file), "") << "seed " << GetParam() << " mode " << int(mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ZTPdfRandom, ::testing::ValuesIn(ZTTestSeeds(8)));

} // namespace
