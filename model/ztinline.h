#pragma once
// The inline reader: the text of one paragraph, heading, quote paragraph, list
// item or table cell becomes a normalized run list. Three passes: a tokenizer
// cuts the text into nodes, an emphasis pass pairs delimiter runs into styles,
// and a flattening pass turns the nodes into runs.
//
// Besides CommonMark's escapes, entities, code spans, emphasis and inline links:
//   ~~strike~~, ++underline++   runs of exactly two only
//   ![alt|240x120](src)         image with a display size
//   <https://a.b>, <a@b.c>      autolinks; bare http:// and https:// addresses
//   {{name}}, {{?label*=value}} fields and form gaps
// Link titles are read and dropped; there are no reference links, no inline HTML
// and no nested links. Bad syntax stays literal text; nothing fails.
#include <string>
#include <string_view>

#include "model/ztmodel.h"

// Clears ARuns and reads AText, cleaned as the block reader cleans paragraph text.
void ZTParseInline(std::string_view AText, TZTRunList& ARuns);
// Appends the runs of S. Without AllowLinks (the text of a link) links, autolinks,
// bare addresses and fields stay text; images are still read.
void ParseInlineToRuns(std::string_view S, bool AllowLinks, TZTRunList& ARuns);
// S with every entity the reader accepts replaced by its text.
std::string ZTDecodeEntities(std::string_view S);
// Paragraph text as the reader takes it: leading blanks of every line and leading
// empty lines removed, trailing spaces, tabs and line feeds removed.
std::string ZTCleanBlockText(std::string_view AText);
// The autolink rule for the text between "<" and ">": true with the link target
// and the text shown for it ("mailto:" is added to, and not shown for, e-mail).
bool ZTAutolinkTarget(std::string_view AText, std::string& AUrl, std::string& AShown);
