// Reads arbitrary bytes as clipboard HTML: the document must be one the editor can
// hold, and nothing active may reach the HTML written from it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "clipboard/zthtmlin.h"
#include "export/zthtml.h"
#include "model/ztwriter.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

void CheckRuns(const TZTRunList& ARuns) {
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        Check(!(ARuns[i].Kind == mrText && ARuns[i].Text.empty()));
        Check(ARuns[i].Kind != mrField && ARuns[i].Kind != mrGap);
        if (i > 0) Check(!ARuns[i - 1].SameFormat(ARuns[i]));
    }
}

void CheckDocument(const TZTDocument& ADoc) {
    Check(ADoc.Count() <= ZT_HTML_IMPORT_MAX_BLOCKS + 1);
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        CheckRuns(b.Runs);
        if (b.Kind == mbHeading) Check(b.Level >= 1 && b.Level <= 6);
        if (b.Kind == mbListItem)
            Check(b.Level >= 0 && b.Level <= (i > 0 ? ADoc.Blocks(i - 1).Level + 1 : 0));
        if (b.Kind != mbTable) continue;
        Check(!b.Rows.empty() && !b.Aligns.empty());
        for (const auto& row : b.Rows) {
            Check(row->Cells.size() == b.Aligns.size());
            for (const auto& cell : row->Cells) CheckRuns(cell->Runs);
        }
    }
}

// Text is escaped in the export, so every "<" opens one of its own tags: none may
// be a script or carry an event attribute, no address may run script.
void CheckInactive(std::string_view AHtml) {
    Check(AHtml.find("javascript:") == std::string_view::npos);
    for (size_t lt = AHtml.find('<'); lt != std::string_view::npos; lt = AHtml.find('<', lt + 1)) {
        const std::string_view tag = AHtml.substr(lt, AHtml.find('>', lt) - lt);
        Check(!tag.starts_with("<script") && !tag.starts_with("<iframe"));
        Check(tag.find(" on") == std::string_view::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view html(reinterpret_cast<const char*>(AData), ASize);
    TZTDocument doc;
    ZTParseHtml(html, doc);
    CheckDocument(doc);
    CheckInactive(ZTToHtml(doc));
    ZTWriteMarkdown(doc);
    return 0;
}
