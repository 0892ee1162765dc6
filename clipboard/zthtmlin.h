#pragma once
// HTML import: a forgiving single-pass tag scanner that turns HTML from the
// clipboard or a file into a document. It keeps what the model can express
// (paragraphs, headings, quotes, lists, code blocks, rules, tables with column
// alignment, bold, italic, strike-through, underline, code, links, images with
// size) and drops everything else, scripts, styles and form controls included.
// Link and image addresses pass the export's address policy.
#include <cstddef>
#include <string_view>

#include "model/ztmodel.h"

// Input beyond this many bytes is not read; callers that must not lose text check first.
constexpr size_t ZT_HTML_IMPORT_MAX_BYTES = 4194304;
// A document stops growing at this many blocks.
constexpr int32_t ZT_HTML_IMPORT_MAX_BLOCKS = 20000;

// Clears ADoc and fills it from AHtml. Only the part between the clipboard's
// fragment markers is read when both are present. Never fails.
void ZTParseHtml(std::string_view AHtml, TZTDocument& ADoc);
