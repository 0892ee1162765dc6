#pragma once
// HTML output: escaping, the HTML fragment of a document and the complete page
// around it. Every address in it passes the address policy of model/ztaddress.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/ztaddress.h" // the address policy the output applies
#include "model/ztmodel.h"

// The style sheet of the editor's HTML page.
constexpr std::string_view ZT_HTML_PAGE_CSS =
    "body{font-family:sans-serif;line-height:1.4;max-width:60em;margin:1em auto;padding:0 1em}"
    "pre{background:#f4f4f4;padding:.6em;overflow:auto}code{background:#f4f4f4}"
    "blockquote{border-left:3px solid #bbb;margin-left:0;padding-left:1em;color:#444}"
    "table{border-collapse:collapse}th,td{border:1px solid #bbb;padding:.2em .6em}";

// Text safe for element content and attribute values in double or single quotes;
// control bytes other than tab, line feed and carriage return are dropped.
std::string ZTEscapeHtml(std::string_view S);

// Writes a field or gap run itself (the form page's inputs) and returns true, or
// returns false to leave the run to the normal output.
using TZTHtmlChipWriter = std::function<bool(const TZTRun& ARun, std::string& AOut)>;

// Inline HTML of a run list.
std::string ZTRunsToHtml(const TZTRunList& ARuns, const TZTHtmlChipWriter& AOnChip = {});
// HTML fragment of a document: block elements, one tag or element per line.
std::string ZTToHtml(const TZTDocument& ADoc);
// HTML of a copied fragment: a single text block gives its inline HTML only, so
// that it pastes into running text; anything else is a fragment of blocks.
std::string ZTFragmentHtml(const TZTDocument& AFrag);
// The same for a sequence of blocks that need not live in one document.
std::string ZTBlocksToHtml(int32_t ACount,
                           const std::function<const TZTBlock&(int32_t AIndex)>& ABlock,
                           const TZTHtmlChipWriter& AOnChip = {});
// The HTML fragment of a document that arrives in pieces (ZTReadMarkdownPieces):
// the same text as ZTToHtml, fed block by block, and taken away in parts.
class TZTHtmlStream {
public:
    TZTHtmlStream();
    ~TZTHtmlStream();
    TZTHtmlStream(const TZTHtmlStream&) = delete;
    TZTHtmlStream& operator=(const TZTHtmlStream&) = delete;

    void Block(const TZTBlock& ABlock);
    // The HTML written so far; the caller may write it out and clear it between blocks.
    std::string& Out();
    // Ends what is still open, writing the closing tags to Out().
    void Finish();

private:
    struct TWriter;
    std::unique_ptr<TWriter> FWriter;
};

// A complete page; the body is inserted unchanged, the style sheet only when given.
std::string ZTHtmlPage(std::string_view ABodyHtml, std::string_view ATitle, std::string_view ACss);
