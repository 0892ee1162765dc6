#pragma once
// Keys as the editor's key table sees them: virtual-key codes that name the
// physical key whatever the keyboard layout prints on it, so Ctrl+Shift+7 is the
// same command on a US and on a German keyboard.
#include <cstdint>

#include <Qt>

class QKeyEvent;

enum TZTVirtualKey : uint16_t {
    vkNone = 0,
    vkBack = 8,
    vkTab = 9,
    vkReturn = 13,
    vkShift = 16,
    vkControl = 17,
    vkMenu = 18, // Alt and AltGr
    vkCapital = 20,
    vkEscape = 27,
    vkSpace = 32,
    vkPrior = 33,
    vkNext = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkInsert = 45,
    vkDelete = 46,
    vk0 = 48, // vk0 .. vk9 are consecutive, as are vkA .. vkZ
    vkA = 65,
    vkLWin = 91,
    vkApps = 93,
    vkNumpad0 = 96, // vkNumpad0 .. vkNumpad9 are consecutive
    vkMultiply = 106,
    vkAdd = 107,
    vkSubtract = 109,
    vkDecimal = 110,
    vkDivide = 111,
    vkF1 = 112, // vkF1 .. vkF24 are consecutive
    vkF2 = 113,
    vkOemSemicolon = 186,
    vkOemPlus = 187,
    vkOemComma = 188,
    vkOemMinus = 189,
    vkOemPeriod = 190,
    vkOemHash = 191, // "#" on a German keyboard
};

// The virtual key of a key press; vkNone for keys the editor has no use for.
uint16_t ZTVirtualKey(const QKeyEvent* AEvent);
// The mapping itself, for a Qt key, its modifiers and the X11 key code (0 = unknown).
uint16_t ZTVirtualKey(int AQtKey, Qt::KeyboardModifiers AModifiers, quint32 AScanCode);

// Ctrl as the key table means it: held, and not together with Alt (AltGr types).
inline bool ZTCtrlOnly(Qt::KeyboardModifiers AModifiers) {
    return (AModifiers & Qt::ControlModifier) && !(AModifiers & Qt::AltModifier);
}
