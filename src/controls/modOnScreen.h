#pragma once
// Every window of the program lies wholly on its screen: placed once its size
// is known, moved (and, when larger than the screen, shrunk) into the
// screen's available area, its frame included.
#include <QMargins>
#include <QRect>

class QWidget;

// The client rectangle that puts a window with the given client rectangle and
// frame wholly inside area: moved as little as possible, shrunk only when it
// is larger than the area (never below minimum, the smallest client size;
// such a window keeps its top-left corner in the area).
QRect F_ClientRectOnScreen(const QRect& client, const QMargins& frame, const QRect& area, const QSize& minimum);

// Applies F_ClientRectOnScreen to a shown window on its screen.
void S_KeepOnScreen(QWidget* window);
