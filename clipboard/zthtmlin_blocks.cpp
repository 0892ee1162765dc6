// Block elements: headings, lists, quotes, code, rules and the containers
// whose only effect is to end a paragraph.
#include <algorithm>
#include <limits>

#include "clipboard/zthtmlbuilder.h"
#include "model/ztchars.h"
#include "model/ztinline.h"

namespace zthtmlin {

namespace {

// Lists nested deeper than this are counted in FIgnoredLists instead of being pushed, so their
// items take the level of the deepest kept list.
constexpr size_t MaxLists = 40;
// Only the first 1000 characters of a tag inside pre are lowercased and examined.
constexpr size_t MaxPreTag = 1000;

bool OneOf(const std::string& AName, std::initializer_list<std::string_view> ANames) {
    return std::find(ANames.begin(), ANames.end(), AName) != ANames.end();
}

// For these elements, all content up to the closing tag is dropped.
bool IsSkipped(const std::string& AName) {
    return OneOf(AName, {"head", "script", "style", "title", "template", "noscript", "svg",
                         "iframe", "object", "textarea", "select", "button"});
}

// Elements that hold no content and so never open an inline span.
bool IsVoid(const std::string& AName) {
    return OneOf(AName, {"area", "base", "col", "embed", "input", "keygen", "link", "meta", "param",
                         "source", "track", "wbr"});
}

// These elements only end the current paragraph, or add a line break inside a list item.
bool IsContainer(const std::string& AName) {
    return OneOf(AName,
                 {"p",   "div",    "section",    "article",  "header",  "footer",  "main", "aside",
                  "nav", "figure", "figcaption", "address",  "details", "summary", "dl",   "dt",
                  "dd",  "center", "form",       "fieldset", "legend",  "caption"});
}

// "h3" gives 3; "h7", "hr" and "header" give 0, which callers treat as not a heading.
int32_t HeadingLevel(const std::string& AName) {
    return AName.size() == 2 && AName[0] == 'h' && AName[1] >= '1' && AName[1] <= '6'
               ? AName[1] - '0'
               : 0;
}

// A list's first number: the start attribute saturated to what a list can hold.
int32_t StartNumber(std::string_view AAttrs) {
    // Examples: " +12" gives 12, "-3" gives 1, and "x" or an absent attribute gives 1. A huge
    // value stops at ZT_MAX_LIST_NUMBER, because each step is clamped, which also keeps n from
    // overflowing.
    const std::string v = GetAttr(AAttrs, "start");
    size_t i = v.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 1;
    const bool negative = v[i] == '-';
    if (v[i] == '-' || v[i] == '+') ++i;
    if (i >= v.size() || v[i] < '0' || v[i] > '9') return 1;
    int64_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (v[i] - '0'), ZT_MAX_LIST_NUMBER);
    return negative ? 1 : int32_t(n);
}

bool IsLangChar(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') ||
           std::string_view("#+-._").find(C) != std::string_view::npos;
}

// The language of a "class" holding "language-NAME"; '' when there is none or it is odd.
std::string CodeLanguage(std::string_view ATag) {
    // ATag is the tag text after "<", and substr(4) skips "code". For example, class="hl
    // language-c++ x" gives "c++", while a name containing other characters gives "".
    const std::string cls = GetAttr(ATag.substr(4), "class");
    const size_t at = cls.find("language-");
    if (at == std::string::npos) return {};
    std::string lang = cls.substr(at + 9);
    lang = lang.substr(0, lang.find(' '));
    return std::all_of(lang.begin(), lang.end(), IsLangChar) ? lang : std::string();
}

} // namespace

// Moves FPos past the first matching closing tag, found without regard to case in FLow. Nested
// elements of the same name are not counted. If no closing tag exists, the rest of the input is
// dropped.
void THtmlBuilder::SkipElement(const std::string& AName) {
    const size_t at = FLow.find("</" + AName, FPos);
    if (at == std::string::npos) {
        FPos = FHtml.size();
        return;
    }
    const size_t gt = FLow.find('>', at);
    FPos = gt == std::string::npos ? FHtml.size() : gt + 1;
}

void THtmlBuilder::ReadPre() {
    // The raw content runs to "</pre" or to the end of the input, and FPos moves past that tag's
    // ">".
    const size_t end = std::min(FLow.find("</pre", FPos), FHtml.size());
    const std::string_view raw = std::string_view(FHtml).substr(FPos, end - FPos);
    const size_t gt = end < FHtml.size() ? FLow.find('>', end) : std::string::npos;
    FPos = gt == std::string::npos ? FHtml.size() : gt + 1;
    std::string kept, lang;
    bool codeSeen = false;
    // Tags inside the pre are removed: only br adds a newline, and the first code tag supplies the
    // language.
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] != '<') {
            kept += raw[i++];
            continue;
        }
        const size_t close = std::min(raw.find('>', i), raw.size());
        const std::string tag = ZTLowerAscii(raw.substr(i + 1, std::min(close - i - 1, MaxPreTag)));
        if (tag == "br" || tag.starts_with("br ") || tag.starts_with("br/")) kept += '\n';
        if (!codeSeen && tag.starts_with("code")) {
            codeSeen = true;
            lang = CodeLanguage(raw.substr(i + 1, close - i - 1));
        }
        // An unclosed "<" makes close equal raw.size(), which ends the loop.
        i = close + 1;
    }
    // Entities are decoded only after tags are removed, so "&lt;b&gt;" stays as literal text.
    std::string text = ZTDecodeEntities(kept);
    std::string code;
    code.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // CR and CR LF become LF, and UTF-8 no-break spaces (bytes C2 A0) become plain spaces.
        if (text[i] == '\r') {
            code += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text.compare(i, 2, "\xC2\xA0") == 0) {
            code += ' ';
            ++i;
        } else {
            code += text[i];
        }
    }
    // One leading newline and all trailing newlines are dropped; a pre that ends up empty adds no
    // block.
    if (!code.empty() && code.front() == '\n') code.erase(0, 1);
    while (!code.empty() && code.back() == '\n') code.pop_back();
    if (code.empty()) return;
    TZTBlock& b = NewBlock(mbCodeBlock);
    b.Code = std::move(code);
    b.Lang = std::move(lang);
}

void THtmlBuilder::OpenList(bool AOrdered, std::string_view AAttrs) {
    EndBlock();
    // Past the limit the list is only counted, so its closing tag lowers the counter instead of
    // popping a kept list.
    if (FLists.size() >= MaxLists) {
        ++FIgnoredLists;
        return;
    }
    FLists.push_back({AOrdered, StartNumber(AAttrs)});
}

void THtmlBuilder::OpenListItem() {
    EndBlock();
    FCur = &NewBlock(mbListItem);
    if (FLists.empty()) return;
    TListRec& list = FLists.back();
    // Level is the 0-based nesting depth; an li outside any list keeps the new block's initial
    // level and numbering.
    FCur->Level = int32_t(FLists.size()) - 1;
    FCur->Ordered = list.Ordered;
    if (list.Ordered) {
        FCur->Number = list.Next;
        // Next saturates at ZT_MAX_LIST_NUMBER instead of overflowing.
        list.Next = std::min(list.Next, ZT_MAX_LIST_NUMBER - 1) + 1;
    }
}

// Paragraphs inside a list item become lines of it.
void THtmlBuilder::OpenContainer() {
    // A line break is added only once the item has text, so "<li><p>a</p><p>b</p>" gives one item
    // with two lines.
    if (FCur && FCur->Kind == mbListItem) {
        if (FCur->Runs.CharCount() > 0) AddSpaceBreak();
    } else {
        EndBlock();
    }
}

void THtmlBuilder::OpenElement(const std::string& AName, std::string_view AAttrs, bool ASelfClose) {
    if (FStop) return;
    if (IsSkipped(AName)) {
        // A self-closing skipped element has no content to skip.
        if (!ASelfClose) SkipElement(AName);
        return;
    }
    if (OpenInTable(AName, AAttrs)) return;
    if (AName == "br") {
        AddSpaceBreak();
    } else if (AName == "hr") {
        // A rule inside a table cell is dropped.
        if (FCell) return;
        EndBlock();
        NewBlock(mbRule);
    } else if (AName == "img") {
        AddImage(AAttrs);
    } else if (const int32_t level = HeadingLevel(AName)) {
        EndBlock();
        FCur = &NewBlock(mbHeading);
        FCur->Level = level;
    } else if (AName == "ul" || AName == "ol") {
        OpenList(AName == "ol", AAttrs);
    } else if (AName == "li") {
        OpenListItem();
    } else if (AName == "blockquote") {
        EndBlock();
        // FQuoteFirst is reset only when the outermost quote opens.
        if (FQuote == 0) FQuoteFirst = true;
        ++FQuote;
    } else if (AName == "pre") {
        EndBlock();
        // "<pre/>" has no content, so nothing is read.
        if (!ASelfClose) ReadPre();
    } else if (IsContainer(AName)) {
        OpenContainer();
    } else if (!ASelfClose && !IsVoid(AName)) {
        // Any other element that has content, including unknown names, opens an inline span.
        OpenInline(AName, AAttrs);
    }
}

void THtmlBuilder::CloseElement(const std::string& AName) {
    if (FStop) return;
    if (CloseInTable(AName)) return;
    if (AName == "ul" || AName == "ol") {
        EndBlock();
        // Ignored deep lists are closed first, since they were opened last.
        if (FIgnoredLists > 0)
            --FIgnoredLists;
        else if (!FLists.empty())
            FLists.pop_back();
    } else if (AName == "blockquote") {
        EndBlock();
        // Clamped so that a stray closing tag cannot make the depth negative.
        FQuote = std::max(FQuote - 1, 0);
    } else if (HeadingLevel(AName) || AName == "li") {
        EndBlock();
    } else if (IsContainer(AName)) {
        // A container that ends inside a list item keeps the item open for further lines.
        if (!FCur || FCur->Kind != mbListItem) EndBlock();
    } else {
        // Any other name is handled as the end of an inline span.
        PopInline(AName);
    }
}

} // namespace zthtmlin
