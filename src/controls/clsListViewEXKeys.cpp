/*
 * Translates Qt key, modifier and mouse values into the numeric codes the list's signals carry:
 * virtual key codes, Shift flags, button numbers and twips. Named keys come from one table, and
 * keypad keys from a separate table that is consulted first when the keypad modifier is set.
 */
#include "controls/clsListViewEXKeys.h"

namespace {

struct KeyPair {
    int qtKey;
    int virtualKey;
};

constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},       {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},           {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},         {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
    {Qt::Key_Home, 36},          {Qt::Key_Left, 37},        {Qt::Key_Up, 38},           {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},          {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
    {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},        {Qt::Key_Comma, 188},      {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},  {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
};

// Checked before kNamedKeys, so keypad minus or period gets its own code instead of the
// main-keyboard one, for example 109 instead of 189 for minus.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110}, {Qt::Key_Slash, 111},
};

}  // namespace

int F_LvVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Digits and letters keep their Qt value, which equals their character code, while keypad
    // digits move to 96..105, so keypad 5 gives 101. F1..F24 map to 112..135, and a key found in
    // no table gives 0.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    if (keypad) {
        for (const KeyPair& pair : kKeypadKeys)
            if (pair.qtKey == qtKey) return pair.virtualKey;
    }
    for (const KeyPair& pair : kNamedKeys)
        if (pair.qtKey == qtKey) return pair.virtualKey;
    return 0;
}

// Bit 1 is Shift, 2 is Ctrl and 4 is Alt, so Ctrl+Shift gives 3.
int F_LvKeyShift(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 1;
    if (modifiers.testFlag(Qt::ControlModifier)) shift |= 2;
    if (modifiers.testFlag(Qt::AltModifier)) shift |= 4;
    return shift;
}

int F_LvMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// Unlike F_LvKeyShift, these flags mix buttons and keys: left 1, right 2, Shift 4, Ctrl 8, middle
// 16. For example, a left drag with Ctrl held gives 9.
int F_LvMouseShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (buttons.testFlag(Qt::LeftButton)) shift |= 1;
    if (buttons.testFlag(Qt::RightButton)) shift |= 2;
    if (modifiers.testFlag(Qt::ShiftModifier)) shift |= 4;
    if (modifiers.testFlag(Qt::ControlModifier)) shift |= 8;
    if (buttons.testFlag(Qt::MiddleButton)) shift |= 16;
    return shift;
}

// An inch is 1440 twips, so at 96 DPI each pixel is 15 twips and 10 pixels give 150. The per-pixel
// factor is an integer division, so 100 DPI gives 14. A DPI of 0 or below is taken as 96.
int F_LvTwips(int pixels, int dotsPerInch) {
    if (dotsPerInch <= 0) dotsPerInch = 96;
    return pixels * (1440 / dotsPerInch);
}
