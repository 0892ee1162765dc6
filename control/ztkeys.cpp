#include "control/ztkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

struct TKeyPair {
    int QtKey;
    uint16_t Vk;
};

// Keys whose meaning does not depend on the layout.
constexpr TKeyPair CNamedKeys[] = {
    {Qt::Key_Backspace, vkBack},   {Qt::Key_Tab, vkTab},       {Qt::Key_Backtab, vkTab},
    {Qt::Key_Return, vkReturn},    {Qt::Key_Enter, vkReturn},  {Qt::Key_Shift, vkShift},
    {Qt::Key_Control, vkControl},  {Qt::Key_Alt, vkMenu},      {Qt::Key_AltGr, vkMenu},
    {Qt::Key_Meta, vkLWin},        {Qt::Key_Super_L, vkLWin},  {Qt::Key_Super_R, vkLWin},
    {Qt::Key_CapsLock, vkCapital}, {Qt::Key_Escape, vkEscape}, {Qt::Key_Space, vkSpace},
    {Qt::Key_PageUp, vkPrior},     {Qt::Key_PageDown, vkNext}, {Qt::Key_End, vkEnd},
    {Qt::Key_Home, vkHome},        {Qt::Key_Left, vkLeft},     {Qt::Key_Up, vkUp},
    {Qt::Key_Right, vkRight},      {Qt::Key_Down, vkDown},     {Qt::Key_Insert, vkInsert},
    {Qt::Key_Delete, vkDelete},    {Qt::Key_Menu, vkApps},
};

// Printable keys. A shifted symbol maps back to the key that carries it; where the
// US and the German layout put one symbol on different keys, the key whose
// Ctrl+Shift command matters wins (7 and 8 are the list commands on both).
constexpr TKeyPair CSymbolKeys[] = {
    {Qt::Key_Exclam, vk0 + 1},
    {Qt::Key_At, vk0 + 2},
    {Qt::Key_QuoteDbl, vk0 + 2},
    {Qt::Key_section, vk0 + 3},
    {Qt::Key_Dollar, vk0 + 4},
    {Qt::Key_Percent, vk0 + 5},
    {Qt::Key_AsciiCircum, vk0 + 6},
    {Qt::Key_Ampersand, vk0 + 7},
    {Qt::Key_Slash, vk0 + 7},
    {Qt::Key_Asterisk, vk0 + 8},
    {Qt::Key_ParenLeft, vk0 + 8},
    {Qt::Key_ParenRight, vk0 + 9},
    {Qt::Key_NumberSign, vkOemHash},
    {Qt::Key_Apostrophe, vkOemHash},
    {Qt::Key_Plus, vkOemPlus},
    {Qt::Key_Equal, vkOemPlus},
    {Qt::Key_Minus, vkOemMinus},
    {Qt::Key_Underscore, vkOemMinus},
    {Qt::Key_Comma, vkOemComma},
    {Qt::Key_Less, vkOemComma},
    {Qt::Key_Period, vkOemPeriod},
    {Qt::Key_Greater, vkOemPeriod},
    {Qt::Key_Semicolon, vkOemSemicolon},
    {Qt::Key_Colon, vkOemSemicolon},
};

// Number-pad keys while Num Lock is on.
constexpr TKeyPair CKeypadKeys[] = {
    {Qt::Key_Asterisk, vkMultiply}, {Qt::Key_Plus, vkAdd},      {Qt::Key_Minus, vkSubtract},
    {Qt::Key_Period, vkDecimal},    {Qt::Key_Comma, vkDecimal}, {Qt::Key_Slash, vkDivide},
};

uint16_t Lookup(const TKeyPair* ABegin, const TKeyPair* AEnd, int AQtKey) {
    for (const TKeyPair* P = ABegin; P != AEnd; ++P)
        if (P->QtKey == AQtKey) return P->Vk;
    return vkNone;
}

// X11 key codes of the digit row 1 .. 9, 0: the physical keys whatever the layout.
uint16_t DigitRowKey(quint32 AScanCode) {
    if (AScanCode < 10 || AScanCode > 19) return vkNone;
    return AScanCode == 19 ? uint16_t(vk0) : uint16_t(vk0 + (AScanCode - 9));
}

} // namespace

uint16_t ZTVirtualKey(int AQtKey, Qt::KeyboardModifiers AModifiers, quint32 AScanCode) {
    if (AModifiers & Qt::KeypadModifier) {
        if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9)
            return uint16_t(vkNumpad0 + (AQtKey - Qt::Key_0));
        if (uint16_t Vk = Lookup(std::begin(CKeypadKeys), std::end(CKeypadKeys), AQtKey)) return Vk;
    } else if (uint16_t Vk = DigitRowKey(AScanCode)) {
        return Vk;
    } else if (AScanCode != 0 && AQtKey == Qt::Key_Asterisk) {
        // Outside the digit row "*" is Shift on the German plus key, so that
        // Ctrl+Shift+plus stays the plus key there.
        return vkOemPlus;
    }
    if (uint16_t Vk = Lookup(std::begin(CNamedKeys), std::end(CNamedKeys), AQtKey)) return Vk;
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
        return uint16_t(vkF1 + (AQtKey - Qt::Key_F1));
    if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) return uint16_t(vk0 + (AQtKey - Qt::Key_0));
    if (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z) return uint16_t(vkA + (AQtKey - Qt::Key_A));
    return Lookup(std::begin(CSymbolKeys), std::end(CSymbolKeys), AQtKey);
}

uint16_t ZTVirtualKey(const QKeyEvent* AEvent) {
    // Only X11 and Wayland report evdev key codes; elsewhere the code means nothing.
    const QString Platform = QGuiApplication::platformName();
    const bool HasKeyCodes =
        Platform == QLatin1String("xcb") || Platform == QLatin1String("wayland");
    return ZTVirtualKey(AEvent->key(), AEvent->modifiers(),
                        HasKeyCodes ? AEvent->nativeScanCode() : 0);
}
