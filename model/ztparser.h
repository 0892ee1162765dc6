#pragma once
// The block reader: Markdown text becomes a document. One forward pass over the
// lines recognises ATX headings, fenced code, rules, block quotes of paragraphs,
// bullet and numbered lists nested by indentation, pipe tables and paragraphs;
// the text of each block goes through the inline reader. An alignment attribute
// such as "{.center}" may end a paragraph, heading or quote paragraph.
// Nothing is rejected: whatever matches no construct is paragraph text.
#include <functional>
#include <string>
#include <string_view>

#include "model/ztmodel.h"

class TZTSourceMap;

struct TZTReadOptions {
    // The alignment attribute; without it the attribute stays text.
    bool Align = true;
    // Also reads what Markdown written elsewhere uses and the dialect does not write,
    // with CommonMark's rules: setext headings ("Title" over "===" or "---"),
    // indented code outside lists, link reference definitions (consumed) and the
    // reference links and images that use them.
    bool Foreign = false;
    // When set, receives a copy of the text and each block's source lines, for
    // saving unchanged blocks as they were; a leading byte-order mark is kept
    // there and not read.
    TZTSourceMap* Source = nullptr;
};

// Clears ADoc and reads AMarkdown into it, notifying once.
void ZTParseMarkdown(std::string_view AMarkdown, TZTDocument& ADoc, const TZTReadOptions& AOptions);
// Reads AMarkdown as ZTParseMarkdown does without holding the whole document: each
// time some blocks are finished, AOnPiece gets a document holding them, numbered as
// in the whole document. It may change them; they are dropped when it returns.
// A program that converts a large file needs only one piece in memory at a time.
void ZTReadMarkdownPieces(std::string_view AMarkdown, const TZTReadOptions& AOptions,
                          const std::function<void(TZTDocument& APiece)>& AOnPiece);
// The dialect alone; AAlign enables the alignment attribute.
void ZTParseMarkdown(std::string_view AMarkdown, TZTDocument& ADoc, bool AAlign);
// Removes a trailing alignment attribute ("Text {.right}") and tells which it was.
bool ZTSplitAlignAttr(std::string& AText, TZTAlign& AAlign);
// "{.left}", "{.center}", "{.right}"; empty for maNone.
std::string ZTAlignAttrName(TZTAlign AAlign);
