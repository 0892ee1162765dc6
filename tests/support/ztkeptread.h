#pragma once
// Reading with a source map and writing with kept source, for the tests of
// kept-source saving.
#include <string>
#include <string_view>

#include "model/ztmodel.h"
#include "model/ztsourcemap.h"
#include "support/ztrandomdoc.h"

struct TZTKeptDoc {
    TZTDocument Doc;
    TZTSourceMap Map;
};

// Reads AText into ADoc recording its source.
void ZTReadKept(std::string_view AText, bool AForeign, TZTKeptDoc& ADoc);
// The model dump of AText read as a file is read: a byte-order mark is no text, and
// blank paragraphs, which only a kept source line can write, are left out.
std::string ZTReadFileDump(std::string_view AText, bool AForeign);
// Markdown-like text that also holds what Markdown from elsewhere uses: link
// reference definitions and references, setext underlines, indented code, tabs,
// trailing blanks, blank lines of blanks; some texts in CR LF, some without a
// final line break, some with a byte-order mark.
std::string ZTRandomForeignMarkdown(TZTRandom& ARng, int32_t ALines);
