// Script lines and random operations for block formats, list levels, alignment
// and table editing, and the oracle that a table command leaves its table whole.
#include "ztedrandomops_blocks.h"

#include <iterator>
#include <map>

namespace {

// Maps script words to block formats. RandomKey draws from these same keys, so generated lines
// always name a known format.
const std::map<std::string, TZTBlockFormat> Formats = {
    {"para", bfParagraph},    {"h1", bfHeading1},      {"h2", bfHeading2},
    {"h3", bfHeading3},       {"quote", bfQuote},      {"codeblock", bfCode},
    {"bullet", bfBulletList}, {"number", bfNumberList}};

const std::map<std::string, TZTAlign> Aligns = {
    {"none", maNone}, {"left", maLeft}, {"center", maCenter}, {"right", maRight}};

// The commands that change a table's structure; "tab" too when it stands in a table.
bool IsTableCommand(const std::string& AWord) {
    return AWord == "table" || AWord == "rowabove" || AWord == "rowbelow" || AWord == "delrow" ||
           AWord == "delrowback" || AWord == "colleft" || AWord == "colright" ||
           AWord == "delcol" || AWord == "colalign";
}

// Picks a key uniformly by advancing an iterator a random number of steps. The map must not be
// empty, since size() - 1 would wrap around.
template <typename T>
const std::string& RandomKey(TZTRandom& R, const std::map<std::string, T>& AMap) {
    auto it = AMap.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, AMap.size() - 1)(R));
    return it->first;
}

} // namespace

// AWord has already been read from the line, and any arguments are read from AIn. Returns false
// for an unknown word, or an unknown format or alignment name, without touching AStep. Otherwise
// it records that a command ran and what the core returned.
bool ZTRunBlockScriptLine(TZTEditCore& C, const std::string& AWord, std::istream& AIn,
                          TZTScriptStep& AStep) {
    std::string arg;
    auto command = [&AStep](bool AResult) {
        AStep.Command = true;
        AStep.Result = AResult;
    };
    if (AWord == "format" || AWord == "toggle") {
        AIn >> arg;
        const auto f = Formats.find(arg);
        if (f == Formats.end()) return false;
        command(AWord == "format" ? C.SetBlockFormat(f->second) : C.ToggleBlockFormat(f->second));
    } else if (AWord == "align" || AWord == "colalign") {
        AIn >> arg;
        const auto a = Aligns.find(arg);
        if (a == Aligns.end()) return false;
        command(AWord == "align" ? C.SetBlockAlign(a->second) : C.SetTableColumnAlign(a->second));
    } else if (AWord == "tab" || AWord == "stab") {
        command(C.IndentTab(AWord == "stab"));
    } else if (AWord == "table") {
        int32_t rows = 0, cols = 0;
        // If either number is missing, extraction leaves it at 0 and the core gets that value.
        AIn >> rows >> cols;
        command(C.InsertTable(rows, cols));
    } else if (AWord == "rowabove" || AWord == "rowbelow") {
        command(C.InsertTableRow(AWord == "rowbelow"));
    } else if (AWord == "delrow" || AWord == "delrowback") {
        command(C.DoDeleteTableRow(AWord == "delrowback"));
    } else if (AWord == "colleft" || AWord == "colright") {
        command(C.InsertTableColumn(AWord == "colright"));
    } else if (AWord == "delcol") {
        command(C.DeleteTableColumn());
    } else {
        return false;
    }
    return true;
}

std::string ZTRandomBlockLine(TZTRandom& R, const TZTEditCore&) {
    // Tab and shift Tab appear twice to weigh them against the table commands.
    static const char* const Plain[] = {"tab",      "tab",      "stab",   "stab",
                                        "rowabove", "rowbelow", "delrow", "delrowback",
                                        "colleft",  "colright", "delcol"};
    // k 0 and 1 give format, 2 toggle, 3 align, 4 colalign, 5 a new table, and 6 to 9 a plain
    // command.
    const int32_t k = std::uniform_int_distribution<int32_t>(0, 9)(R);
    if (k < 3) return std::string(k < 2 ? "format " : "toggle ") + RandomKey(R, Formats);
    if (k < 4) return "align " + RandomKey(R, Aligns);
    if (k < 5) return "colalign " + RandomKey(R, Aligns);
    if (k < 6) {
        // Sizes from -1 to 4 include 0 and -1, so refused table sizes get tested too.
        std::uniform_int_distribution<int32_t> size(-1, 4);
        return "table " + std::to_string(size(R)) + " " + std::to_string(size(R));
    }
    return Plain[std::uniform_int_distribution<size_t>(0, std::size(Plain) - 1)(R)];
}

// Returns an error text, or empty when the step passes. Only successful table commands are
// checked, plus a Tab that changed the document and left no selection.
std::string ZTCheckBlockStep(const TZTEditCore& C, const std::string& ALine,
                             const TZTScriptStep& AStep, bool AChanged) {
    const std::string word = ALine.substr(0, ALine.find(' '));
    // Tab changes a table only from its last cell, and leaves no selection then;
    // with a selection it changed list levels.
    const bool tableTab = word == "tab" && AChanged && C.Anchor() == C.Caret();
    if (!AStep.Result || !(IsTableCommand(word) || tableTab)) return {};
    const TZTDocument& d = C.Doc();
    const int32_t bi = C.Caret().Block;
    // The caret block is checked against the document size before the table is read.
    const bool inTable = bi >= 0 && bi < d.Count() && d.Blocks(bi).Kind == mbTable;
    // A Tab that leaves the caret outside a table changed list levels, so it is not an error. Any
    // other table command must leave the caret in a table.
    if (!inTable) return word == "tab" ? std::string() : ALine + ": caret left the table";
    const TZTBlock& t = d.Blocks(bi);
    const auto cols = size_t(ZTTableColCount(t));
    // The table is whole when the Aligns list and every row have exactly as many entries as its
    // column count.
    bool whole = t.Aligns.size() == cols;
    for (const auto& row : t.Rows) whole = whole && row->Cells.size() == cols;
    if (!whole) return ALine + ": table not normalised";
    if (word == "table") {
        const bool before = bi > 0 && d.Blocks(bi - 1).Kind == mbTable;
        // "after" is also true when the table is the last block, so a new table needs a block that
        // is not a table on each side. Otherwise the step fails.
        const bool after = bi + 1 >= d.Count() || d.Blocks(bi + 1).Kind == mbTable;
        if (before || after) return ALine + ": new table touches a table or ends the document";
    }
    return {};
}
