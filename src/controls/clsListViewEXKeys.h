#pragma once
// The key codes and mouse flags the list reports, as the screens were written
// against them: Windows virtual key codes, mouse-key flags and twips.
#include <Qt>

// Virtual key code of a Qt key (13 Enter, 46 Delete, 112 F1, 65 A ...); 0 when unknown.
int F_LvVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
// KeyDown/KeyUp shift state: 1 Shift, 2 Ctrl, 4 Alt, summed.
int F_LvKeyShift(Qt::KeyboardModifiers modifiers);
// Mouse button number: 1 left, 2 right, 4 middle; 0 for others.
int F_LvMouseButton(Qt::MouseButton button);
// Mouse-key flags: 1 left, 2 right, 4 Shift, 8 Ctrl, 16 middle.
int F_LvMouseShift(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// Pixels to twips at the given logical resolution.
int F_LvTwips(int pixels, int dotsPerInch);
