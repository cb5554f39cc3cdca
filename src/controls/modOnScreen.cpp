/*
 * Fits a window into its screen's available area. S_KeepOnScreen measures the client rectangle,
 * the frame and the minimum size, F_ClientRectOnScreen computes the client rectangle that fits,
 * and only a changed size or position is applied.
 */
#include "controls/modOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect F_ClientRectOnScreen(const QRect& client, const QMargins& frame, const QRect& area, const QSize& minimum) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The size is decided first: the client may take the area less the frame, but never less than
    // minimum. Example: area 1000 wide, frame 8+8, client 1200 gives width 984.
    const int width = std::max(minimum.width(), std::min(client.width(), area.width() - frameWidth));
    const int height = std::max(minimum.height(), std::min(client.height(), area.height() - frameHeight));
    // Left and top edges of the frame, kept inside the area; the top-left
    // corner wins when the window cannot fit at all.
    int left = std::min(client.left() - frame.left(), area.right() + 1 - (width + frameWidth));
    // area.bottom()+1 is the first row past the area, since QRect's bottom and right edges are
    // inclusive.
    int top = std::min(client.top() - frame.top(), area.bottom() + 1 - (height + frameHeight));
    // Continuing the example with client left 50: min(42, 1000-1000) is 0, max with area left 0 is
    // 0, so the client's left becomes 8.
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    return QRect(left + frame.left(), top + frame.top(), width, height);
}

void S_KeepOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen() || window->isMinimized())
        return;
    const QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect client = window->geometry();
    const QRect outer = window->frameGeometry();
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    // The smallest client size is the larger of minimumSize and minimumSizeHint, and at least 1×1.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint()).expandedTo(QSize(1, 1));
    const QRect wanted = F_ClientRectOnScreen(client, frame, screen->availableGeometry(), minimum);
    if (wanted.size() != client.size()) window->resize(wanted.size());
    // move places the frame, so the frame's left and top margins are taken off the wanted client
    // corner.
    if (wanted.topLeft() != client.topLeft()) window->move(wanted.topLeft() - QPoint(frame.left(), frame.top()));
}
