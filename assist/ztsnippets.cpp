// The snippet store: items, their collection, look-up and the typed-text filter.
#include "assist/ztsnippets.h"

#include "model/ztchars.h"
#include "model/zttext.h"

namespace {

// Uses the POSIX localtime_r, which fills a caller-owned struct rather than a shared one.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Every byte up to space counts, including tab, CR and LF; bytes of multibyte UTF-8 characters are
// 0x80 or higher and are kept.
bool IsBlankOrControl(char C) {
    return uint8_t(C) <= 0x20;
}

std::string_view TrimBlanksAndControls(std::string_view S) {
    while (!S.empty() && IsBlankOrControl(S.front())) S.remove_prefix(1);
    while (!S.empty() && IsBlankOrControl(S.back())) S.remove_suffix(1);
    return S;
}

bool Contains(std::string_view AText, std::string_view APart) {
    return AText.find(APart) != std::string_view::npos;
}

// The limit for DisplayTitle, with the ellipsis included.
constexpr int32_t MaxTitleCodePoints = 60;

} // namespace

void TZTSnippetItem::SetKuerzel(std::string_view AValue) {
    std::string cleaned;
    for (char c : AValue)
        if (c != '\n' && c != '\r' && c != '=' && c != '\\' && c != '|') cleaned += c;
    // Removal comes before trimming, so " a=b " becomes "ab".
    FKuerzel = std::string(TrimBlanksAndControls(cleaned));
    Changed();
}

void TZTSnippetItem::SetTitel(std::string_view AValue) {
    // An equal value returns early and raises no change notification, unlike SetKuerzel.
    if (FTitel == AValue) return;
    FTitel = AValue;
    Changed();
}

void TZTSnippetItem::SetMarkdown(std::string_view AValue) {
    if (FMarkdown == AValue) return;
    FMarkdown = AValue;
    Changed();
}

std::string TZTSnippetItem::DisplayName() const {
    return FKuerzel.empty() ? "TZTSnippetItem" : FKuerzel;
}

std::string TZTSnippetItem::DisplayTitle() const {
    if (!FTitel.empty()) return FTitel;
    const std::string_view text = FMarkdown;
    // Only the text up to the first LF counts, and a text without one is taken whole; a CR before
    // the LF is trimmed as a control byte.
    const std::string_view first = TrimBlanksAndControls(text.substr(0, text.find('\n')));
    if (ZTUTF8Length(first) <= MaxTitleCodePoints) return std::string(first);
    // Longer lines keep 59 code points plus U+2026, 60 in all; ZTUTF8Offset turns the
    // 59-code-point count into the byte length to cut.
    return std::string(first.substr(0, size_t(ZTUTF8Offset(first, MaxTitleCodePoints - 1)))) +
           "\u2026";
}

void TZTSnippetItem::Assign(const TZTSnippetItem& ASource) {
    FKuerzel = ASource.FKuerzel;
    FTitel = ASource.FTitel;
    FMarkdown = ASource.FMarkdown;
    Changed();
}

void TZTSnippetItem::Changed() {
    // An item made without an owner reports nothing. Otherwise the change travels from the item to
    // the collection's Update to the owner's Changed, where an update bracket can hold it back.
    if (FOwner) FOwner->Items().Update();
}

TZTSnippetItem& TZTSnippetCollection::Add() {
    // Items sit behind unique_ptr, so the returned reference stays valid while later Adds grow the
    // vector, until that item is deleted or the items are cleared or reassigned.
    FItems.push_back(std::make_unique<TZTSnippetItem>(FOwner));
    Update();
    return *FItems.back();
}

void TZTSnippetCollection::Delete(int32_t AIndex) {
    // Out-of-range indices are ignored and report no change.
    if (AIndex < 0 || AIndex >= Count()) return;
    FItems.erase(FItems.begin() + AIndex);
    Update();
}

void TZTSnippetCollection::Clear() {
    // Clearing an empty collection reports nothing.
    if (FItems.empty()) return;
    FItems.clear();
    Update();
}

void TZTSnippetCollection::Assign(const TZTSnippetCollection& ASource) {
    // Without this guard, clearing FItems would destroy the source's items before they were
    // copied.
    if (&ASource == this) return;
    // Each copied item reports a change. The bracket folds those and the final Update into one
    // OnChange at EndUpdate; without an owner nothing is reported.
    if (FOwner) FOwner->BeginUpdate();
    FItems.clear();
    for (const auto& item : ASource.FItems) {
        FItems.push_back(std::make_unique<TZTSnippetItem>(FOwner));
        FItems.back()->Assign(*item);
    }
    Update();
    if (FOwner) FOwner->EndUpdate();
}

void TZTSnippetCollection::Update() {
    if (FOwner) FOwner->Changed();
}

// FItems receives this while the store is still being constructed; the collection only stores the
// pointer.
TZTSnippets::TZTSnippets() : Clock(LocalNow), FItems(this) {}

std::tm TZTSnippets::Now() const {
    return Clock ? Clock() : LocalNow();
}

TZTSnippets::~TZTSnippets() {
    // Freeing the items must not report changes to a host that is going away.
    OnChange = nullptr;
    FDestroying = true;
}

TZTSnippetItem& TZTSnippets::Add(std::string_view AKuerzel, std::string_view AMarkdown,
                                 std::string_view ATitel) {
    // Find ignores case and surrounding spaces, so an existing item is updated in place and takes
    // on the new shortcut's spelling.
    TZTSnippetItem* item = Find(AKuerzel);
    if (!item) item = &FItems.Add();
    // FItems.Add and SetKuerzel each report a change, and the other setters do when the text
    // differs. A caller wanting a single OnChange wraps the call in BeginUpdate and EndUpdate.
    item->SetKuerzel(AKuerzel);
    item->SetMarkdown(AMarkdown);
    item->SetTitel(ATitel);
    return *item;
}

TZTSnippetItem* TZTSnippets::Find(std::string_view AKuerzel) const {
    const int32_t index = IndexOf(AKuerzel);
    return index < 0 ? nullptr : &FItems.Items(index);
}

int32_t TZTSnippets::IndexOf(std::string_view AKuerzel) const {
    // The query is trimmed and lowered, while stored shortcuts are only lowered; the first match
    // wins.
    const std::string key = ZTLowerDE(ZTTrimSpaces(AKuerzel));
    for (int32_t i = 0; i < FItems.Count(); ++i)
        if (ZTLowerDE(FItems.Items(i).Kuerzel()) == key) return i;
    return -1;
}

std::vector<TZTSnippetItem*> TZTSnippets::Filter(std::string_view APrefix,
                                                 bool AIncludeText) const {
    const std::string q = ZTLowerDE(ZTTrimSpaces(APrefix));
    std::vector<TZTSnippetItem*> result;
    const int32_t n = FItems.Count();
    // A query that is empty after trimming lists every item in collection order.
    if (q.empty()) {
        for (int32_t i = 0; i < n; ++i) result.push_back(&FItems.Items(i));
        return result;
    }
    using TMatch = bool (*)(const TZTSnippetItem&, const std::string&);
    // Ranked passes, best first: an item joins the result in the first pass it matches, and items
    // keep collection order within a pass. Query "ab" over shortcuts "xab" and "abc" returns "abc"
    // by prefix before "xab" by substring.
    const TMatch passes[] = {
        [](const TZTSnippetItem& e, const std::string& q) {
            return ZTLowerDE(e.Kuerzel()).starts_with(q);
        },
        [](const TZTSnippetItem& e, const std::string& q) {
            return Contains(ZTLowerDE(e.Kuerzel()), q);
        },
        [](const TZTSnippetItem& e, const std::string& q) {
            return Contains(ZTLowerDE(e.Titel()), q);
        },
        [](const TZTSnippetItem& e, const std::string& q) {
            return Contains(ZTLowerDE(e.Markdown()), q);
        },
    };
    // taken keeps an item that matched an earlier pass out of the later ones.
    std::vector<bool> taken(size_t(n), false);
    for (size_t pass = 0; pass < std::size(passes); ++pass) {
        // The snippet-text pass is the last one, so break only skips it.
        if (pass == 3 && !AIncludeText) break;
        for (int32_t i = 0; i < n; ++i) {
            if (taken[size_t(i)] || !passes[pass](FItems.Items(i), q)) continue;
            taken[size_t(i)] = true;
            result.push_back(&FItems.Items(i));
        }
    }
    return result;
}

std::string TZTSnippets::Expand(std::string_view AText) const {
    // There is no extra handler here, so only OnExpandPlaceholder and the built-in names apply.
    return ExpandAt(AText, Now());
}

void TZTSnippets::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount == 0) return;
    // Only the outermost EndUpdate reports, and only if a change was held back, so an empty
    // bracket stays silent.
    if (--FUpdateCount == 0 && FPendingChange) {
        FPendingChange = false;
        Changed();
    }
}

void TZTSnippets::Changed() {
    // Inside an update bracket the change is only noted for EndUpdate.
    if (FUpdateCount > 0) {
        FPendingChange = true;
        return;
    }
    if (OnChange && !FDestroying) OnChange(this);
}
