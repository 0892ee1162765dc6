/*
 * Splits and recognises the rows of a pipe table. ZTPipeRowCells strips the outer pipes once, and
 * ZTPipeCellCount and ZTSplitPipeRow both scan that same span, so with the default AMax the count
 * equals the number of cells split. ZTReadDelimiterRow runs the splitter on a row and then checks
 * each cell to get the column alignments. ZTLooksLikeDelimiterRow is a looser test on characters
 * only, and ZTDelimiterCell writes one cell of a delimiter row back out.
 */
#include "model/ztpipetable.h"

#include "model/ztchars.h"

std::string_view ZTPipeRowCells(std::string_view ARow) {
    std::string_view s = ZTTrimBlanks(ARow);
    if (!s.empty() && s.front() == '|') s.remove_prefix(1);
    // A final pipe after a backslash is escaped and stays: in "a | b \|" the splitter later turns
    // "\|" into a pipe inside the second cell.
    if (!s.empty() && s.back() == '|' && !(s.size() >= 2 && s[s.size() - 2] == '\\'))
        s.remove_suffix(1);
    return s;
}

size_t ZTPipeCellCount(std::string_view ARow) {
    const std::string_view s = ZTPipeRowCells(ARow);
    // There is one more cell than unescaped pipes, so an empty row counts one cell and "a|b\|c"
    // counts two.
    size_t count = 1;
    for (size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '\\' && p + 1 < s.size() && s[p + 1] == '|')
            ++p;
        else if (s[p] == '|')
            ++count;
    }
    return count;
}

void ZTSplitPipeRow(std::string_view ARow, std::vector<std::string>& ACells, size_t AMax) {
    const std::string_view s = ZTPipeRowCells(ARow);
    size_t count = 0;
    // Reuses the strings already in ACells so their buffers survive from row to row; count is how
    // many have been filled.
    auto next = [&]() -> std::string& {
        if (count == ACells.size()) ACells.emplace_back();
        ACells[count].clear();
        return ACells[count++];
    };
    // The first cell always exists, so an empty row gives one empty cell, as ZTPipeCellCount says.
    std::string* cell = &next();
    size_t p = 0;
    while (p < s.size()) {
        const size_t stop = s.find_first_of("\\|", p);
        const size_t end = stop == std::string_view::npos ? s.size() : stop;
        cell->append(s.substr(p, end - p));
        p = end;
        if (p >= s.size()) break;
        // Only "\|" is an escape; any other backslash is copied as text by the last branch.
        if (s[p] == '\\' && p + 1 < s.size() && s[p + 1] == '|') {
            *cell += '|';
            p += 2;
        } else if (s[p] == '|') {
            // Once AMax cells exist, the rest of the row is dropped rather than merged into the
            // last cell.
            if (count == AMax) break;
            cell = &next();
            ++p;
        } else {
            *cell += s[p++];
        }
    }
    // Drops cells left over from a longer earlier row.
    ACells.resize(count);
    for (std::string& c : ACells) {
        const std::string_view t = ZTTrimBlanks(c);
        // Assigns only when trimming removed something, so unchanged cells keep their buffers.
        if (t.size() != c.size()) c = std::string(t);
    }
}

bool ZTReadDelimiterRow(std::string_view ARow, TZTAlignArray& AAligns) {
    if (ARow.find('|') == std::string_view::npos) return false;
    for (char c : ARow)
        if (c != '|' && c != ':' && c != '-' && !ZTIsBlank(c) && c != '\\') return false;
    AAligns.clear();
    std::vector<std::string> cells;
    ZTSplitPipeRow(ARow, cells);
    for (const std::string& cell : cells) {
        std::string_view s = cell;
        const bool left = !s.empty() && s.front() == ':';
        if (left) s.remove_prefix(1);
        const bool right = !s.empty() && s.back() == ':';
        if (right) s.remove_suffix(1);
        // Each cell must be dashes with optional colons at either end: ":-:" gives maCenter and
        // "--" gives maNone, while "" or ":" rejects the whole row.
        if (s.empty() || s.find_first_not_of('-') != std::string_view::npos) return false;
        AAligns.push_back(left && right ? maCenter : left ? maLeft : right ? maRight : maNone);
    }
    return true;
}

bool ZTLooksLikeDelimiterRow(std::string_view ALine) {
    // Cells are not checked here, so "|-:-|" passes although ZTReadDelimiterRow rejects it.
    return ALine.find('|') != std::string_view::npos && ALine.find('-') != std::string_view::npos &&
           ALine.find_first_not_of(" \t-:|") == std::string_view::npos;
}

std::string_view ZTDelimiterCell(TZTAlign AAlign) {
    switch (AAlign) {
    case maLeft:
        return ":---";
    case maCenter:
        return ":---:";
    case maRight:
        return "---:";
    default:
        return "---";
    }
}
