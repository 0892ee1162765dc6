#pragma once
// Text snippets: reusable pieces of Markdown reached by a short name (Kuerzel), with
// placeholders in single braces ({name}, {ich}, {gruss}, {datum}, {uhrzeit}) that are
// filled in when a snippet is inserted. Field and gap tokens in double braces stay as
// they are. The editor's command list uses the same store and filter.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TZTSnippets;

// Supplies an application's own placeholder: set AValue and AHandled for a known name.
using TZTExpandPlaceholderEvent =
    std::function<void(void* ASender, std::string_view AName, std::string& AValue, bool& AHandled)>;

class TZTSnippetItem {
public:
    explicit TZTSnippetItem(TZTSnippets* AOwner = nullptr) : FOwner(AOwner) {}

    const std::string& Kuerzel() const { return FKuerzel; }
    // Drops line breaks, "=", "\" and "|", trims blanks and control characters; always
    // reports a change.
    void SetKuerzel(std::string_view AValue);
    const std::string& Titel() const { return FTitel; }
    void SetTitel(std::string_view AValue);
    const std::string& Markdown() const { return FMarkdown; }
    void SetMarkdown(std::string_view AValue);

    // The shortcut, or the item class name when the shortcut is empty.
    std::string DisplayName() const;
    // The title, or else the first line of the text, cut to 60 code points.
    std::string DisplayTitle() const;
    // Copies all three texts unchanged (no cleaning) and reports one change.
    void Assign(const TZTSnippetItem& ASource);

private:
    void Changed();

    TZTSnippets* FOwner;
    std::string FKuerzel;
    std::string FTitel;
    std::string FMarkdown;
};

// The snippets of one TZTSnippets, which owns the collection and hears of every change.
class TZTSnippetCollection {
public:
    explicit TZTSnippetCollection(TZTSnippets* AOwner = nullptr) : FOwner(AOwner) {}
    TZTSnippetCollection(const TZTSnippetCollection&) = delete;
    TZTSnippetCollection& operator=(const TZTSnippetCollection&) = delete;

    int32_t Count() const { return int32_t(FItems.size()); }
    // AIndex must lie in 0..Count()-1.
    TZTSnippetItem& Items(int32_t AIndex) const { return *FItems[size_t(AIndex)]; }
    TZTSnippetItem& Add();
    void Delete(int32_t AIndex);
    void Clear();
    // Replaces the items with copies of ASource's.
    void Assign(const TZTSnippetCollection& ASource);

private:
    friend class TZTSnippetItem;
    void Update();

    TZTSnippets* FOwner;
    std::vector<std::unique_ptr<TZTSnippetItem>> FItems;
};

class TZTSnippets {
public:
    TZTSnippets();
    virtual ~TZTSnippets();
    TZTSnippets(const TZTSnippets&) = delete;
    TZTSnippets& operator=(const TZTSnippets&) = delete;

    TZTSnippetCollection& Items() { return FItems; }
    const TZTSnippetCollection& Items() const { return FItems; }
    void SetItems(const TZTSnippetCollection& AValue) { FItems.Assign(AValue); }
    const std::string& OwnName() const { return FOwnName; }
    void SetOwnName(const std::string& AValue) { FOwnName = AValue; }
    const std::string& PartnerName() const { return FPartnerName; }
    void SetPartnerName(const std::string& AValue) { FPartnerName = AValue; }
    const std::string& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const std::string& AValue) { FDateFormat = AValue; }
    const std::string& TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const std::string& AValue) { FTimeFormat = AValue; }

    TZTExpandPlaceholderEvent OnExpandPlaceholder;
    std::function<void(TZTSnippets* ASender)> OnChange;
    // The local date and time that Expand uses; tests put a fixed clock here.
    std::function<std::tm()> Clock;

    // Sets text and title of the snippet with this shortcut, appending one when none has it.
    TZTSnippetItem& Add(std::string_view AKuerzel, std::string_view AMarkdown,
                        std::string_view ATitel = {});
    TZTSnippetItem* Find(std::string_view AKuerzel) const;
    int32_t IndexOf(std::string_view AKuerzel) const;
    int32_t Count() const { return FItems.Count(); }
    void Clear() { FItems.Clear(); }
    // Items matching a typed text, best first: shortcut prefix, shortcut, title, and with
    // AIncludeText the snippet text. An empty prefix lists every item.
    std::vector<TZTSnippetItem*> Filter(std::string_view APrefix, bool AIncludeText) const;

    // AText with its placeholders replaced, ANow giving date, time and greeting. AExtra is
    // asked first (with ASender), then OnExpandPlaceholder, then the built-in names.
    std::string ExpandAt(std::string_view AText, const std::tm& ANow,
                         const TZTExpandPlaceholderEvent& AExtra = nullptr,
                         void* ASender = nullptr) const;
    // The time of Clock, or the local time when a host cleared it.
    std::tm Now() const;
    // ExpandAt with Now.
    std::string Expand(std::string_view AText) const;

    // While updating, changes are only noted; the last EndUpdate reports one.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    virtual void Changed();

private:
    std::string ResolvePlaceholder(std::string_view AName, const std::tm& ANow,
                                   const TZTExpandPlaceholderEvent& AExtra, void* ASender,
                                   bool& AHandled) const;

    TZTSnippetCollection FItems;
    std::string FOwnName;
    std::string FPartnerName;
    std::string FDateFormat = "dd.mm.yyyy";
    std::string FTimeFormat = "hh:nn";
    int FUpdateCount = 0;
    bool FPendingChange = false;
    bool FDestroying = false;
};

// AText with a backslash before each of # * < > [ \ ] _ ` | ~.
std::string ZTEscapeSnippetValue(std::string_view AText);
// "Guten Morgen" (0-9 h), "Guten Tag" (10-17 h) or "Guten Abend" (18-23 h).
std::string ZTGreeting(const std::tm& ANow);
// Makes each line break inside a paragraph a hard one (trailing backslash); lines are
// joined with CR LF and trailing line ends dropped.
std::string ZTSnippetHardBreaks(std::string_view AMarkdown);
// Formats a date and time: yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s (any case);
// text in quotes and every other character are copied.
std::string ZTFormatSnippetDate(std::string_view APattern, const std::tm& ANow);
