/*
 * Fills named form gaps: ZTFillGaps cleans the name and value once, then runs FillRuns over each
 * block's runs and each table cell's runs, summing the matches.
 */
#include "model/ztgapfill.h"

#include "model/ztfields.h"

namespace {

int32_t FillRuns(TZTRunList& ARuns, std::string_view AName, const std::string& AValue) {
    int32_t found = 0;
    for (int32_t i = 0; i < ARuns.Count(); ++i) {
        TZTRun& r = ARuns[i];
        // Matches Text exactly, so the cleaned name must equal the gap's stored name byte for
        // byte.
        if (r.Kind != mrGap || r.Text != AName) continue;
        r.Value = AValue;
        ++found;
    }
    return found;
}

} // namespace

int32_t ZTFillGaps(TZTDocument& ADoc, std::string_view AName, std::string_view AValue) {
    // Cleaned by the same rules gap names get, so "*Ort " finds the gap named "Ort".
    const std::string name = ZTCleanGapName(AName);
    const std::string value = ZTCleanGapValue(AValue);
    int32_t found = 0;
    for (int32_t b = 0; b < ADoc.Count(); ++b) {
        TZTBlock& block = ADoc.Blocks(b);
        found += FillRuns(block.Runs, name, value);
        for (auto& row : block.Rows)
            for (auto& cell : row->Cells) found += FillRuns(cell->Runs, name, value);
    }
    // Counts every matching gap, including repeated ones in the same run list.
    return found;
}
