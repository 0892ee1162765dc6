// Tables: rows and cells at the outer level, column alignment from the first
// row; nested tables only pour their text into the outer cell.
#include <algorithm>

#include "clipboard/zthtmlbuilder.h"
#include "clipboard/zthtmlin.h"
#include "model/ztchars.h"

namespace zthtmlin {

namespace {

// Cells beyond 50 in a row are not added, and FCell stays null for them.
constexpr size_t MaxCellsPerRow = 50;

// Block elements inside a cell, and the structure of nested tables, become a single space so their
// words do not run together.
bool AddsSpaceInTable(const std::string& AName) {
    static const char* const Names[] = {"p",  "div", "li", "tr", "td", "th", "ul",         "ol",
                                        "h1", "h2",  "h3", "h4", "h5", "h6", "blockquote", "pre"};
    return std::find(std::begin(Names), std::end(Names), AName) != std::end(Names);
}

// The align attribute wins over style. In style, spaces are removed and "right" is checked before
// "center" and "left", so "text-align: center" gives maCenter. Anything unrecognised gives maNone.
TZTAlign CellAlign(std::string_view AAttrs) {
    std::string a = ZTLowerAscii(GetAttr(AAttrs, "align"));
    if (a.empty()) {
        std::string style = ZTLowerAscii(GetAttr(AAttrs, "style"));
        style.erase(std::remove(style.begin(), style.end(), ' '), style.end());
        for (const char* side : {"right", "center", "left"})
            if (style.find(std::string("text-align:") + side) != std::string::npos) {
                a = side;
                break;
            }
    }
    return a == "left" ? maLeft : a == "center" ? maCenter : a == "right" ? maRight : maNone;
}

// Only plain text runs lose edge whitespace; link and code runs keep theirs.
bool IsTrimmable(const TZTRun& ARun) {
    return ARun.Kind == mrText && ARun.Url.empty() && !ARun.Styles.Has(misCode);
}

// Runs are normalized first, then spaces and tabs are trimmed from the start of the first run and
// the end of the last.
void TrimCell(TZTRunList& ARuns) {
    ARuns.Normalize();
    if (ARuns.Count() == 0) return;
    TZTRun& first = ARuns[0];
    if (IsTrimmable(first)) first.Text.erase(0, first.Text.find_first_not_of(" \t"));
    TZTRun& last = ARuns[ARuns.Count() - 1];
    if (IsTrimmable(last)) {
        const size_t keep = last.Text.find_last_not_of(" \t");
        last.Text.resize(keep == std::string::npos ? 0 : keep + 1);
    }
    ARuns.Compact();
}

} // namespace

void THtmlBuilder::OpenCell(std::string_view AAttrs) {
    // A cell without an enclosing tr starts a row of its own.
    if (!FRow) {
        FRow = &FTable->AddRow();
        FCol = 0;
        ++FRowIndex;
    }
    if (FRow->Cells.size() >= MaxCellsPerRow) return;
    FRow->Cells.push_back(std::make_unique<TZTTableCell>());
    FCell = FRow->Cells.back().get();
    const size_t col = size_t(FCol++);
    // Aligns grows to cover every column seen, but only cells of the first row set an alignment,
    // so later rows cannot change it.
    if (FTable->Aligns.size() <= col) FTable->Aligns.resize(col + 1, maNone);
    if (FRowIndex == 0) FTable->Aligns[col] = CellAlign(AAttrs);
}

void THtmlBuilder::CloseTable() {
    FCell = nullptr;
    FRow = nullptr;
    const int32_t cols = ZTTableColCount(*FTable);
    // If the table has no rows or no columns, it is deleted using the block index taken when it
    // opened.
    if (!FTable->Rows.empty() && cols > 0) {
        FTable->Aligns.resize(size_t(cols), maNone);
        // The first row is treated as the header, so bold that spans its whole cells is dropped.
        for (auto& cell : FTable->Rows.front()->Cells) DropHeadingBold(cell->Runs);
        for (auto& row : FTable->Rows) {
            for (auto& cell : row->Cells) TrimCell(cell->Runs);
            // Short rows are padded with empty cells until they have cols cells.
            while (int32_t(row->Cells.size()) < cols)
                row->Cells.push_back(std::make_unique<TZTTableCell>());
        }
    } else {
        FDoc.DeleteBlock(FTableIndex);
    }
    FTable = nullptr;
}

// Table structure, and what other elements do inside a table; false outside one.
bool THtmlBuilder::OpenInTable(const std::string& AName, std::string_view AAttrs) {
    if (AName == "table") {
        // Only the outermost table creates a block; nested tables only raise the depth, and their
        // elements then fall to the space rule below.
        if (++FTableDepth == 1) {
            EndBlock();
            FTableIndex = FDoc.Count();
            FTable = &NewBlock(mbTable);
            FRowIndex = -1;
        }
        return true;
    }
    if (FTableDepth == 0) return false;
    if (FTableDepth == 1 && AName == "tr") {
        FCell = nullptr;
        FRow = &FTable->AddRow();
        FCol = 0;
        ++FRowIndex;
    } else if (FTableDepth == 1 && (AName == "td" || AName == "th")) {
        FCell = nullptr;
        OpenCell(AAttrs);
    } else if (!FCell) {
        // Between cells only the table's own structure counts.
    } else if (AddsSpaceInTable(AName)) {
        AddText(" ");
    } else {
        // Inline elements inside a cell go on to the ordinary element handling.
        return false;
    }
    return true;
}

bool THtmlBuilder::CloseInTable(const std::string& AName) {
    if (AName == "table") {
        // Clamped so a stray "</table>" cannot make the depth negative; the outer table closes
        // only when the depth returns to 0.
        FTableDepth = std::max(FTableDepth - 1, 0);
        if (FTableDepth == 0 && FTable) CloseTable();
        return true;
    }
    if (FTableDepth == 0) return false;
    if (FTableDepth == 1 && (AName == "td" || AName == "th")) {
        FCell = nullptr;
    } else if (FTableDepth == 1 && AName == "tr") {
        FCell = nullptr;
        FRow = nullptr;
    } else if (AddsSpaceInTable(AName) && AName != "tr" && AName != "td" && AName != "th") {
        AddText(" ");
    } else {
        return false;
    }
    return true;
}

} // namespace zthtmlin
