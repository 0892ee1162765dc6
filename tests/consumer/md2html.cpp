// Converts Markdown to an HTML fragment with the core alone.
#include <iostream>

#include "export/zthtml.h"
#include "model/ztparser.h"

// Exits 0 only when the heading, the bold word and the link's href all appear in the written HTML.
int main() {
    TZTDocument doc;
    ZTParseMarkdown("# Hallo\n\nEin **fetter** Satz mit [Link](https://example.com).\n", doc, true);
    const std::string html = ZTToHtml(doc);
    std::cout << html;
    const bool ok = html.find("<h1>Hallo</h1>") != std::string::npos &&
                    html.find("<strong>fetter</strong>") != std::string::npos &&
                    html.find("href=\"https://example.com\"") != std::string::npos;
    return ok ? 0 : 1;
}
