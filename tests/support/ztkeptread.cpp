/*
 * Helpers for kept-source tests. ZTReadKept parses Markdown with alignment on and a source map
 * recorded, and ZTReadFileDump reads text that way and returns the model dump.
 * ZTRandomForeignMarkdown builds random input by mixing lines from ZTRandomMarkdown with fixed
 * lines in the styles of Markdown written elsewhere. The generator is drawn from in a fixed order,
 * so one generator state always gives one text.
 */
#include "support/ztkeptread.h"

#include "model/ztparser.h"
#include "support/ztdump.h"

void ZTReadKept(std::string_view AText, bool AForeign, TZTKeptDoc& ADoc) {
    // The map is kept in TZTKeptDoc next to the document, so both last as long as the caller holds
    // the TZTKeptDoc.
    ZTParseMarkdown(AText, ADoc.Doc,
                    TZTReadOptions{.Align = true, .Foreign = AForeign, .Source = &ADoc.Map});
}

std::string ZTReadFileDump(std::string_view AText, bool AForeign) {
    TZTKeptDoc doc;
    ZTReadKept(AText, AForeign, doc);
    return ZTDumpDocument(doc.Doc);
}

std::string ZTRandomForeignMarkdown(TZTRandom& ARng, int32_t ALines) {
    // Fixed lines covering reference definitions (some split over two lines), references, setext
    // underlines, indented and fenced code in several positions, blank and trailing-blank lines,
    // nested quotes, tables and gap fields.
    static const std::string_view Lines[] = {"[a]: http://a.example",
                                             "[B c]: <b c> \"title\"",
                                             "[a]:",
                                             "  /later 'x'",
                                             "see [a] and [b C][]",
                                             "![pic][a]",
                                             "Title",
                                             "=====",
                                             "---",
                                             "    indented code",
                                             "\tcode",
                                             "  ",
                                             "text with  ",
                                             "lazy line",
                                             "> > nested",
                                             "1. one",
                                             "3. three",
                                             "   - deep",
                                             "| a | b |",
                                             "|---|---|",
                                             "| 1 | 2 |",
                                             "```",
                                             "  ```",
                                             "     ~~~ sh",
                                             "      code under an item",
                                             "  continued in the item",
                                             "> ```",
                                             ">     quoted code",
                                             "> Quoted title",
                                             "> ---",
                                             "> # quoted heading",
                                             "> [a]: /in-quote",
                                             "- [b c]: /in-item",
                                             "{{?Name}} und {{?Ort*=Berlin}}"};
    std::string s;
    // One text in ten starts with three prefix bytes, and one in five uses CR LF line ends.
    if (ZTUniform(ARng, 0, 9) == 0) s += "\xEF\xBB\xBF";
    const bool crlf = ZTUniform(ARng, 0, 4) == 0;
    const std::string body = ZTRandomMarkdown(ARng, ALines);
    size_t start = 0;
    // Splits the body at line feeds. The last piece may have no line feed, and a body that ends in
    // one stops here without an empty extra line.
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string_view line = std::string_view(body).substr(start, end - start);
        // A CR left on a body line is dropped, so the chosen line end alone decides the line
        // endings.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Each line has a one-in-four chance of being swapped for a fixed line, so the line count
        // stays as generated while the content varies.
        s += ZTUniform(ARng, 0, 3) == 0 ? ZTPick(ARng, Lines) : line;
        s += crlf ? "\r\n" : "\n";
        start = end + 1;
    }
    // Each successful one-in-five draw removes one trailing line-end byte, so some texts end
    // without a final line break.
    while (ZTUniform(ARng, 0, 4) == 0 && !s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}
