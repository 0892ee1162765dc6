// Random documents through the HTML page and the form page: both parse as
// well-formed HTML5 and show the same words as the plain-text export.
#include <gtest/gtest.h>

#include "export/ztplaintext.h"
#include "export/zthtml.h"
#include "export/zthtmlform.h"
#include "model/ztparser.h"
#include "model/zttext.h"
#include "support/ztrandomdoc.h"
#include "zthtml5check.h"

namespace {

bool KnownFields(const std::string& AName, std::string& AValue) {
    AValue = "Wert von " + AName;
    return true;
}

// A stray UTF-8 byte at the end of one run and one at the start of the next join
// into a character in the plain text but not across a tag in the page, so the
// words are compared on texts whose malformed bytes are already replaced.
std::string ValidUtf8(std::string_view S) {
    std::string out;
    for (size_t p = 0; p < S.size();) {
        int len = 1;
        const uint32_t cp = ZTCodePointAt(S, int64_t(p) + 1, len);
        const bool stray = len == 1 && cp >= 0x80;
        out += stray ? std::string_view("\xEF\xBF\xBD") : S.substr(p, size_t(len));
        p += size_t(len);
    }
    return out;
}

void MakeValidUtf8(TZTRunList& ARuns) {
    for (const auto& run : ARuns) {
        run->Text = ValidUtf8(run->Text);
        run->Value = ValidUtf8(run->Value);
    }
}

void MakeValidUtf8(TZTDocument& ADoc) {
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        TZTBlock& block = ADoc.Blocks(i);
        block.Code = ValidUtf8(block.Code);
        MakeValidUtf8(block.Runs);
        for (const auto& row : block.Rows)
            for (const auto& cell : row->Cells) MakeValidUtf8(cell->Runs);
    }
}

enum TSource { srReaderNormal, srAnyModel, srMarkdown };

void CheckRandomDocuments(TSource ASource) {
    std::vector<THtmlCheckCase> cases;
    for (uint32_t seed : ZTTestSeeds(300)) {
        TZTRandom rng(seed);
        TZTDocument doc;
        if (ASource == srMarkdown) {
            ZTParseMarkdown(ZTRandomMarkdown(rng, 20), doc, true);
        } else {
            TZTRandomDocOptions options;
            options.ReaderNormal = ASource == srReaderNormal;
            ZTRandomDocument(rng, doc, options);
        }
        MakeValidUtf8(doc);
        const std::string label = "seed " + std::to_string(seed);
        cases.push_back({label + " page", ZTHtmlPage(ZTToHtml(doc), "Titel", ZT_HTML_PAGE_CSS),
                         "Titel\n" + ShownText(doc, false), true});
        TZTHtmlFormOptions form = ZTHtmlFormDefaultOptions();
        form.OnResolveField = KnownFields;
        cases.push_back({label + " form", ZTHtmlFormPage(doc, form, "Titel"),
                         "Titel\n" + ShownText(doc, true, KnownFields), true});
    }
    const std::vector<std::string> results = CheckHtml(cases);
    int failures = 0;
    for (const std::string& r : results)
        if (!r.empty() && ++failures <= 10) ADD_FAILURE() << r;
    EXPECT_EQ(failures, 0) << "of " << cases.size() << " cases";
}

TEST(ExportRoundTrip, ReaderDocumentsGiveWellFormedPages) {
    CheckRandomDocuments(srReaderNormal);
}

TEST(ExportRoundTrip, AnyModelDocumentGivesWellFormedPages) {
    CheckRandomDocuments(srAnyModel);
}

TEST(ExportRoundTrip, ReadMarkdownGivesWellFormedPages) {
    CheckRandomDocuments(srMarkdown);
}

} // namespace
