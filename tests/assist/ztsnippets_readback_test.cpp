/*
 * Runs snippet expansion output through the Markdown parser to check what a reader actually gets.
 * Insertable expands with a fixed time and then adds hard line breaks. Read parses the result and
 * dumps the blocks as text. The tests cover escaped built-in names, line breaks and double-brace
 * fields.
 */
#include <gtest/gtest.h>

#include "assist/ztsnippets.h"
#include "model/ztparser.h"
#include "support/ztdump.h"

namespace {

// What the editor inserts for a snippet: expanded, then with hard line breaks.
std::string Insertable(const TZTSnippets& ASnippets, std::string_view AText, const std::tm& ANow) {
    // The hard breaks turn single newlines inside a paragraph into "br" nodes when the text is
    // parsed.
    return ZTSnippetHardBreaks(ASnippets.ExpandAt(AText, ANow));
}

std::string Read(std::string_view AMarkdown) {
    TZTDocument doc;
    ZTParseMarkdown(AMarkdown, doc, true);
    return ZTDumpDocument(doc);
}

std::tm Morning() {
    std::tm t{};
    t.tm_year = 2025 - 1900;
    // tm_mon counts from 0, so 2 is March, which gives 05.03.2025 09:07.
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    return t;
}

} // namespace

TEST(SnippetMarkdown, ALetterReadsBackAsItsBlocks) {
    TZTSnippets s;
    s.SetPartnerName("A_B*");
    s.SetOwnName("Eva [Team]");
    const std::string letter = "{gruss} {name},\n"
                               "danke für Ihre Nachricht vom {datum} um {uhrzeit}.\n"
                               "\n"
                               "- Punkt *eins*\n"
                               "- Ort: {{?Ort*=Berlin}}, Stand {{datum}}\n"
                               "\n"
                               "Mit freundlichen Grüßen\n"
                               "{ich}";
    // At 09:07 {gruss} is "Guten Morgen". The escaped names read back unchanged, and {{...}}
    // parses as a gap or field instead of being expanded.
    EXPECT_EQ(Read(Insertable(s, letter, Morning())),
              "para: \"Guten Morgen A_B*,\" br \"danke für Ihre Nachricht vom 05.03.2025 um "
              "09:07.\"\n"
              "bullet 0: \"Punkt \" i\"eins\"\n"
              "bullet 0: \"Ort: \" gap(\"Ort\"* =\"Berlin\") \", Stand \" field(\"datum\")\n"
              "para: \"Mit freundlichen Grüßen\" br \"Eva [Team]\"\n");
}

TEST(SnippetMarkdown, EscapedNamesStayLiteralText) {
    TZTSnippets s;
    const char* names[] = {"#1 Kunde", "**fett**", "<b>x</b>",     "a|b",
                           "~~x~~",    "`code`",   "[link](ziel)", "C:\\Pfad\\"};
    for (const char* name : names) {
        s.SetPartnerName(name);
        // Each name must read back as exactly the text it was set to, with no Markdown formatting.
        EXPECT_EQ(Read(Insertable(s, "Hallo {name}!", Morning())),
                  "para: " + ZTDumpText(std::string("Hallo ") + name + "!") + "\n")
            << name;
    }
}
