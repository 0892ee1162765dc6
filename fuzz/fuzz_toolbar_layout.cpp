// Reads arbitrary bytes as a toolbar layout text (hosts store it, users load it from
// files) and checks what every result must satisfy: the full key list with every
// button once and no separator at either end or doubled, and a text that reads back
// to the same layout.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "toolbar/zttoolbarlayout.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

void CheckKeys(const TZTOrderList& AKeys) {
    TZTToolbarButtons Seen;
    int Buttons = 0;
    for (size_t I = 0; I < AKeys.size(); ++I) {
        if (AKeys[I] == ZT_TOOLBAR_SEPARATOR) {
            Check(I > 0 && I + 1 < AKeys.size() && AKeys[I - 1] != ZT_TOOLBAR_SEPARATOR);
            continue;
        }
        TZTToolbarButton B;
        Check(ZTToolbarButtonFromKey(AKeys[I], B) && !Seen.Has(B));
        Seen.Include(B);
        ++Buttons;
    }
    Check(Buttons == ZT_TOOLBAR_BUTTON_COUNT);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string_view Text(reinterpret_cast<const char*>(AData), ASize);
    TZTOrderList Keys;
    TZTToolbarButtons Visible;
    TZTToolbarIconSize Size = tis24;
    bool Wrap = true;
    ZTToolbarParseLayoutText(Text, Keys, Visible, Size, Wrap);
    CheckKeys(Keys);
    const std::string Built = ZTToolbarBuildLayoutText(Keys, Visible, Size, Wrap);
    TZTOrderList Keys2;
    TZTToolbarButtons Visible2;
    TZTToolbarIconSize Size2 = tis16;
    bool Wrap2 = !Wrap;
    ZTToolbarParseLayoutText(Built, Keys2, Visible2, Size2, Wrap2);
    Check(Keys2 == Keys && Visible2 == Visible && Size2 == Size && Wrap2 == Wrap);
    Check(ZTToolbarBuildLayoutText(Keys2, Visible2, Size2, Wrap2) == Built);
    return 0;
}
