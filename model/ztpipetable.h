#pragma once
// The pipe-table syntax, shared by the reader, the writer and the typed table
// row: a row "| a | b |" whose cells split at unescaped pipes ("\\|" is a pipe
// inside a cell), under the header the delimiter row "| :--- | :---: | ---: |"
// that gives each column its alignment.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/ztmodel.h"

// The part of a row that holds its cells: trimmed, one leading and one unescaped
// trailing pipe removed.
std::string_view ZTPipeRowCells(std::string_view ARow);
// The number of cells ZTSplitPipeRow finds, without making them.
size_t ZTPipeCellCount(std::string_view ARow);
// At most AMax cells of a row into ACells (reused from row to row), each trimmed,
// "\\|" turned into a pipe.
void ZTSplitPipeRow(std::string_view ARow, std::vector<std::string>& ACells,
                    size_t AMax = std::string_view::npos);
// Whether ARow is a delimiter row, and then the alignment of each column.
bool ZTReadDelimiterRow(std::string_view ARow, TZTAlignArray& AAligns);
// A line of only blanks, dashes, colons and pipes, with a pipe and a dash: it would
// read as a delimiter row under the line before it.
bool ZTLooksLikeDelimiterRow(std::string_view ALine);
// One cell of a delimiter row: "---", ":---", ":---:" or "---:".
std::string_view ZTDelimiterCell(TZTAlign AAlign);
