/*
 * Flattens a document into word lines with marks: the runs of every block, then of its table
 * cells, are split at whitespace, and each word is tagged with its run's marks.
 */
#include "support/ztwordmarks.h"

#include <sstream>

namespace {

// Only text runs count; strike and underline are left out. Marks always come in the order b, i, c,
// link, so equal styles give equal strings.
void AddRuns(const TZTRunList& ARuns, std::vector<std::string>& AOut) {
    for (const auto& r : ARuns) {
        if (r->Kind != mrText) continue;
        std::string marks;
        if (r->Styles.Has(misBold)) marks += " b";
        if (r->Styles.Has(misItalic)) marks += " i";
        if (r->Styles.Has(misCode)) marks += " c";
        if (!r->Url.empty()) marks += " ->" + r->Url;
        std::istringstream words(std::string(r->Text));
        for (std::string w; words >> w;) AOut.push_back(w + marks);
    }
}

} // namespace

std::vector<std::string> ZTWordMarks(const TZTDocument& ADoc) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < ADoc.Count(); ++i) {
        const TZTBlock& b = ADoc.Blocks(i);
        AddRuns(b.Runs, out);
        for (const auto& row : b.Rows)
            for (const auto& cell : row->Cells) AddRuns(cell->Runs, out);
    }
    return out;
}
