#pragma once
// Link reference definitions ("[label]: destination 'title'") of Markdown written
// elsewhere, and the labels that reference links look them up by.
#include <string>
#include <string_view>
#include <unordered_map>

class TZTLinkRefs {
public:
    // Keeps the first destination given for a label; later ones are ignored.
    void Add(std::string_view ALabel, std::string AUrl);
    // The destination defined for ALabel, or nullptr.
    const std::string* Find(std::string_view ALabel) const;
    bool Empty() const { return FUrls.empty(); }
    // How many labels are defined.
    size_t Count() const { return FUrls.size(); }

    // Labels match ignoring case (ZTFoldCase: "Straße" is "STRASSE"), surrounding
    // blanks and the length of blank runs inside ("Foo  Bar" is "foo bar").
    static std::string NormalLabel(std::string_view ALabel);

private:
    std::unordered_map<std::string, std::string> FUrls;
};

// A link label: at most 999 bytes, no unescaped brackets, something not blank.
bool ZTIsLinkLabel(std::string_view ALabel);
// Reads the definition that starts AText into ARefs: its length up to and
// including the line feed after it, or 0 when AText starts with none.
size_t ZTReadLinkRefDef(std::string_view AText, TZTLinkRefs& ARefs);
// Removes the definitions that start AText (a paragraph's collected lines) and adds
// them to ARefs. Titles are read and dropped, as those of inline links are.
void ZTTakeLinkRefDefs(std::string& AText, TZTLinkRefs& ARefs);
