// The key table works on the physical key, whatever the layout prints on it.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "control/ztkeys.h"

namespace {

// Rows with ScanCode 0 test the mapping from Qt key and modifiers alone; rows with a nonzero code
// test what the scan code adds.
struct TKeyCase {
    const char* Name;
    int QtKey;
    Qt::KeyboardModifiers Modifiers;
    quint32 ScanCode;
    uint16_t Expected;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// Shifted symbols differ between layouts, so the rows pair the US and German symbol of one
// physical key and expect the same virtual key. Keypad keys must give the numpad codes, not the
// digit row or the OEM keys. In the scan-code rows an asterisk becomes vk0 + 8, vkOemPlus or
// vkMultiply, depending on the code and the Keypad flag.
const TKeyCase CCases[] = {
    {"letter", Qt::Key_B, Qt::ControlModifier, 0, 'B'},
    {"digit", Qt::Key_1, Qt::ControlModifier, 0, vk0 + 1},
    {"US Shift+7 is &", Qt::Key_Ampersand, CtrlShift, 0, vk0 + 7},
    {"German Shift+7 is /", Qt::Key_Slash, CtrlShift, 0, vk0 + 7},
    {"US Shift+8 is *", Qt::Key_Asterisk, CtrlShift, 0, vk0 + 8},
    {"German Shift+8 is (", Qt::Key_ParenLeft, CtrlShift, 0, vk0 + 8},
    {"German Shift+2 is \"", Qt::Key_QuoteDbl, Shift, 0, vk0 + 2},
    {"US Shift+2 is @", Qt::Key_At, Shift, 0, vk0 + 2},
    {"German Shift+3 is §", Qt::Key_section, Shift, 0, vk0 + 3},
    {"German hash key", Qt::Key_NumberSign, Qt::ControlModifier, 0, vkOemHash},
    {"plus key", Qt::Key_Plus, Qt::ControlModifier, 0, vkOemPlus},
    {"US equals is the plus key", Qt::Key_Equal, Qt::ControlModifier, 0, vkOemPlus},
    {"minus key", Qt::Key_Minus, Qt::ControlModifier, 0, vkOemMinus},
    {"keypad plus", Qt::Key_Plus, Keypad | Qt::ControlModifier, 0, vkAdd},
    {"keypad minus", Qt::Key_Minus, Keypad, 0, vkSubtract},
    {"keypad 0", Qt::Key_0, Keypad | Qt::ControlModifier, 0, vkNumpad0},
    {"keypad 7", Qt::Key_7, Keypad, 0, vkNumpad0 + 7},
    {"keypad Enter", Qt::Key_Enter, Keypad, 0, vkReturn},
    {"keypad Home without Num Lock", Qt::Key_Home, Keypad, 0, vkHome},
    {"Backtab is Tab", Qt::Key_Backtab, Shift, 0, vkTab},
    {"Return", Qt::Key_Return, None, 0, vkReturn},
    {"Shift alone", Qt::Key_Shift, Shift, 0, vkShift},
    {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 0, vkControl},
    {"AltGr alone", Qt::Key_AltGr, None, 0, vkMenu},
    {"F1", Qt::Key_F1, None, 0, vkF1},
    {"F12", Qt::Key_F12, None, 0, vkF1 + 11},
    {"Page Down", Qt::Key_PageDown, None, 0, vkNext},
    {"Delete", Qt::Key_Delete, CtrlShift, 0, vkDelete},
    {"unknown symbol", Qt::Key_Adiaeresis, None, 0, vkNone},
    {"X11 digit row 7 under any symbol", Qt::Key_Slash, CtrlShift, 16, vk0 + 7},
    {"X11 digit row 0", Qt::Key_Equal, CtrlShift, 19, vk0},
    {"keypad ignores the digit row code", Qt::Key_7, Keypad, 16, vkNumpad0 + 7},
    {"X11 German plus key with Shift is *", Qt::Key_Asterisk, CtrlShift, 35, vkOemPlus},
    {"X11 US Shift+8 is * in the digit row", Qt::Key_Asterisk, CtrlShift, 17, vk0 + 8},
    {"X11 keypad *", Qt::Key_Asterisk, Keypad | Qt::ControlModifier, 63, vkMultiply},
};

// The case name is streamed, so a failing row identifies itself.
TEST(ZTKeys, MapsQtKeysToVirtualKeys) {
    for (const TKeyCase& C : CCases)
        EXPECT_EQ(ZTVirtualKey(C.QtKey, C.Modifiers, C.ScanCode), C.Expected) << C.Name;
}

// The event is built without a native scan code, so the Keypad flag alone selects vkNumpad0 + 7
// over the digit row.
TEST(ZTKeys, ReadsKeyAndModifiersOfAnEvent) {
    QKeyEvent Event(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_EQ(ZTVirtualKey(&Event), vkNumpad0 + 7);
}

// ZTCtrlOnly needs Ctrl to be present, allows Shift beside it and rejects Alt.
TEST(ZTKeys, CtrlWithAltIsNoCtrl) {
    EXPECT_TRUE(ZTCtrlOnly(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(ZTCtrlOnly(Qt::ControlModifier | Qt::AltModifier));
    EXPECT_FALSE(ZTCtrlOnly(Qt::ShiftModifier));
}

} // namespace
