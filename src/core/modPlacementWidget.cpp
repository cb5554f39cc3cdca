/*
 * Applies stored window placements in pixels. Twips are converted with the primary screen's twips
 * per pixel and measured from that screen's top-left corner. Loading hands the screen and design
 * sizes in twips to F_LoadPlacement, and saving hands the current rectangle and the minimised
 * state to S_SavePlacement.
 */
#include "core/modPlacementWidget.h"

#include "core/modCommon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// Positions are kept against the primary screen, as the stored twips always were.
QScreen* placementScreen() { return QGuiApplication::primaryScreen(); }

// Both conversions round to the nearest whole number: at 15 twips per pixel, 100 px is 1500 twips
// and 1507 twips is 100 px.
int toTwips(int pixels, double twipsPerPixel) { return static_cast<int>(std::lround(pixels * twipsPerPixel)); }
int toPixels(int twips, double twipsPerPixel) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

}  // namespace

void S_LoadWindowPlacement(QWidget* window, const PlacementKeys& keys) {
    QScreen* screen = placementScreen();
    if (!window || !screen) return;
    const double tpp = F_TwipsPerPixel(screen->logicalDotsPerInch());
    const QRect area = screen->geometry();
    const TwipSize screenSize{toTwips(area.width(), tpp), toTwips(area.height(), tpp)};
    // The design size is the keys' default for screens that store a size; otherwise it is the
    // window's present pixel size in twips.
    const TwipSize design = keys.storesSize() ? TwipSize{keys.defaultWidth, keys.defaultHeight}
                                              : TwipSize{toTwips(window->width(), tpp), toTwips(window->height(), tpp)};
    const TwipRect rect = F_LoadPlacement(keys, gblnSavePos, gstrIniPath, screenSize, design);
    if (keys.storesSize()) window->resize(toPixels(rect.width, tpp), toPixels(rect.height, tpp));
    // Stored positions are relative to the screen, so its origin is added back here, as
    // S_SaveWindowPlacement takes it off.
    window->move(area.left() + toPixels(rect.left, tpp), area.top() + toPixels(rect.top, tpp));
}

void S_SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys) {
    QScreen* screen = placementScreen();
    if (!window || !screen) return;
    const double tpp = F_TwipsPerPixel(screen->logicalDotsPerInch());
    const QPoint origin = screen->geometry().topLeft();
    const TwipRect current{toTwips(window->x() - origin.x(), tpp), toTwips(window->y() - origin.y(), tpp),
                           toTwips(window->width(), tpp), toTwips(window->height(), tpp)};
    // The minimised state goes along with gblnSavePos; S_SavePlacement decides from them whether
    // anything is written.
    S_SavePlacement(keys, gblnSavePos, window->isMinimized(), current, gstrIniPath);
}
