/*
 * Generates Markdown from a fixed-seed Mersenne Twister, appending whole sections until the target
 * size is reached. Because the generator never looks at the target, a smaller size gives a prefix
 * of a larger one, cut at a section end. The PDF variant reuses that text and splices a picture
 * paragraph and two form gaps in front of every fifth heading.
 */
#include "ztbenchdoc.h"

#include <random>
#include <string_view>

namespace {

// Several of these words contain multi-byte UTF-8 characters (ü, ö, ß), so the text is not plain
// ASCII.
const std::string_view Words[] = {
    "der",    "die",         "das",     "Editor", "Markdown", "schreibt", "Dokument",
    "Absatz", "und",         "mit",     "eine",   "Tabelle",  "Liste",    "formatiert",
    "the",    "quick",       "brown",   "fox",    "jumps",    "over",     "lazy",
    "Zeile",  "Überschrift", "für",     "große",  "Dateien",  "schnell",  "lesen",
    "layout", "engine",      "renders", "text",   "while",    "typing",   "Straße"};

class TBenchWriter {
public:
    // The extra 4096 bytes leave room for the last section, which usually runs past the target.
    explicit TBenchWriter(size_t ABytes) : FTarget(ABytes) { FOut.reserve(ABytes + 4096); }

    std::string Take() { return std::move(FOut); }
    // Full is checked only between sections, so the output may exceed the target by up to one
    // section.
    bool Full() const { return FOut.size() >= FTarget; }

    void Section() {
        FOut += "## ";
        Sentence(4, false);
        FOut += "\n\n";
        for (int i = Next(2, 4); i > 0; --i) Paragraph();
        switch (Next(0, 3)) {
        case 0:
            List();
            break;
        case 1:
            Quote();
            break;
        case 2:
            Code();
            break;
        default:
            Table();
            break;
        }
    }

private:
    // Both bounds are inclusive, and every draw advances the same generator, so the order of calls
    // fixes the whole text.
    int Next(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FRng); }
    std::string_view Word() { return Words[size_t(Next(0, int(std::size(Words)) - 1))]; }

    // Words with occasional emphasis, code and links; no line feed.
    void Sentence(int AWords, bool AInline) {
        for (int i = 0; i < AWords; ++i) {
            if (i) FOut += ' ';
            // Headings pass false and get plain words only; inline text gives each of the five
            // markups a 1 in 40 chance per word.
            const int k = AInline ? Next(0, 39) : 39;
            if (k == 0)
                FOut += "**" + std::string(Word()) + "**";
            else if (k == 1)
                FOut += "*" + std::string(Word()) + "*";
            else if (k == 2)
                FOut += "`" + std::string(Word()) + "()`";
            else if (k == 3)
                FOut += "[" + std::string(Word()) + "](https://example.com/" + std::string(Word()) +
                        ")";
            else if (k == 4)
                FOut += "~~" + std::string(Word()) + "~~";
            else
                FOut += Word();
        }
    }

    void Paragraph() {
        for (int line = Next(2, 5); line > 0; --line) {
            Sentence(Next(8, 14), true);
            // The last line of a paragraph ends with a period and a blank line; the earlier lines
            // end with a plain line feed.
            FOut += line > 1 ? "\n" : ".\n\n";
        }
    }

    void List() {
        const bool ordered = Next(0, 1) == 1;
        for (int i = 1; i <= Next(4, 9); ++i) {
            // The first item is never nested; each later item is indented three spaces with a
            // chance of 1 in 4.
            const bool nested = i > 1 && Next(0, 3) == 0;
            FOut += nested ? "   " : "";
            FOut += ordered ? std::to_string(i) + ". " : "- ";
            Sentence(Next(4, 10), true);
            FOut += '\n';
        }
        FOut += '\n';
    }

    void Quote() {
        for (int i = Next(1, 3); i > 0; --i) {
            FOut += "> ";
            Sentence(Next(10, 20), true);
            // A line holding only ">" separates the paragraphs while keeping them inside one
            // quote.
            FOut += i > 1 ? "\n>\n" : "\n\n";
        }
    }

    void Code() {
        FOut += "```cpp\n";
        for (int i = Next(3, 10); i > 0; --i) {
            FOut += "    auto " + std::string(Word()) + " = layout.Measure(" + std::to_string(i) +
                    ");\n";
        }
        FOut += "```\n\n";
    }

    void Table() {
        // The delimiter row aligns the three columns left, right and centre.
        FOut += "| Name | Wert | Einheit |\n| :--- | ---: | :---: |\n";
        for (int i = Next(3, 8); i > 0; --i) {
            FOut += "| " + std::string(Word()) + " | " + std::to_string(Next(1, 99999)) + " | ";
            Sentence(2, true);
            FOut += " |\n";
        }
        FOut += '\n';
    }

    size_t FTarget;
    std::string FOut;
    std::mt19937 FRng{20261216};
};

} // namespace

std::string ZTBenchMarkdown(size_t ABytes) {
    TBenchWriter w(ABytes);
    // This runs before Full is checked, so even a size of 1 yields one complete section.
    w.Section(); // a title section even for tiny sizes
    while (!w.Full()) w.Section();
    return w.Take();
}

std::string ZTBenchPdfMarkdown(size_t ABytes) {
    const std::string text = ZTBenchMarkdown(ABytes);
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    size_t from = 0;
    int sections = 0;
    // Searching for "\n## " skips the first heading at offset 0. The fourth match is therefore the
    // fifth section's heading, and the insert lands after the fourth section.
    for (size_t at = text.find("\n## "); at != std::string::npos; at = text.find("\n## ", at + 1)) {
        if (++sections % 4 != 0) continue;
        // The copied range includes the line feed at `at`, so the inserted paragraph starts on a
        // line of its own.
        out.append(text, from, at + 1 - from);
        out += "\n![Bild|240](sample.png)\n\nName: {{?Name*}} Ort: {{?Ort=Bonn}}\n\n";
        from = at + 1;
    }
    return out.append(text, from);
}
