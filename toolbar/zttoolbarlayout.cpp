/*
 * Reads and writes the toolbar's layout text. Building normalises a copy of the order, writes the
 * size and wrap settings, then each entry with "~" before keys of buttons outside the visible set;
 * separators fail the key lookup and so never get "~". Parsing splits on commas, lets ApplySetting
 * consume "name:value" entries and hands the rest to ZTToolbarOrderToLayout.
 */
#include "toolbar/zttoolbarlayout.h"

#include "export/zttextfile.h"
#include "model/zttext.h"
#include "render/ztemoji.h"

namespace {

// A "name:value" entry; false for an entry without a colon.
bool ApplySetting(std::string_view AEntry, TZTToolbarIconSize& ASize, bool& AWrap) {
    const size_t Colon = AEntry.find(':');
    if (Colon == std::string_view::npos) return false;
    const std::string Name = ZTLowerDE(ZTTrimSpaces(AEntry.substr(0, Colon)));
    const std::string Value = ZTLowerDE(ZTTrimSpaces(AEntry.substr(Colon + 1)));
    if (Name == "size") {
        // A value that matches no size name leaves ASize unchanged.
        for (int S = tisAuto; S <= tis48; ++S)
            if (Value == ZTToolbarIconSizeName(TZTToolbarIconSize(S)))
                ASize = TZTToolbarIconSize(S);
    } else if (Name == "wrap") {
        // Any value but "0" turns wrap on, so "wrap:no" gives true.
        AWrap = Value != "0";
    }
    // True even for unknown names, so "foo:bar" is consumed and never becomes an order entry.
    return true;
}

} // namespace

std::string ZTToolbarBuildLayoutText(const TZTOrderList& AOrder, TZTToolbarButtons AVisible,
                                     TZTToolbarIconSize ASize, bool AWrap) {
    TZTOrderList Keys = AOrder;
    ZTToolbarNormalizeOrder(Keys);
    std::string Text = "size:" + ZTToolbarIconSizeName(ASize) + ",wrap:" + (AWrap ? "1" : "0");
    for (const std::string& Entry : Keys) {
        Text += ',';
        TZTToolbarButton B;
        if (ZTToolbarButtonFromKey(Entry, B) && !AVisible.Has(B)) Text += '~';
        Text += Entry;
    }
    return Text;
}

void ZTToolbarParseLayoutText(std::string_view AText, TZTOrderList& AOrder,
                              TZTToolbarButtons& AVisible, TZTToolbarIconSize& ASize, bool& AWrap) {
    TZTOrderList Tokens;
    size_t Start = 0;
    // The "<=" reads the segment after the last comma; an empty text yields one empty entry, which
    // is skipped, so Tokens stays empty and the default order results.
    while (Start <= AText.size()) {
        size_t End = AText.find(',', Start);
        if (End == std::string_view::npos) End = AText.size();
        const std::string Entry = ZTTrimSpaces(AText.substr(Start, End - Start));
        if (!Entry.empty() && !ApplySetting(Entry, ASize, AWrap)) Tokens.push_back(Entry);
        Start = End + 1;
    }
    ZTToolbarOrderToLayout(Tokens, AOrder, AVisible);
}

std::string ZTToolbarLoadLayoutFile(const std::string& AFileName) {
    const std::string Text = ZTLoadTextFile(AFileName);
    const size_t First = Text.find_first_not_of(" \t\n");
    if (First == std::string::npos) return {};
    return Text.substr(First, Text.find_last_not_of(" \t\n") - First + 1);
}
