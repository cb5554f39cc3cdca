#include "services/screens/modPlacementWidget.h"

#include "basics/modCommon.h"
#include "basics/modTwips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

// Positions are kept against the primary screen, as the stored twips always were.
QScreen* placementScreen() { return QGuiApplication::primaryScreen(); }

int toTwips(int pixels, double twipsPerPixel) { return static_cast<int>(std::lround(pixels * twipsPerPixel)); }
int toPixels(int twips, double twipsPerPixel) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

// What the window frame adds around the client area (nothing before the
// window is shown for the first time, or on platforms without frames).
QSize frameExtra(const QWidget* window) { return window->frameGeometry().size() - window->size(); }

class OuterSizeFit : public QObject {
public:
    OuterSizeFit(QWidget* window, QSize outer) : QObject(window), m_outer(outer) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            const QSize outer = m_outer;
            const auto fit = [window, outer] {
                if (window && !frameExtra(window).isNull() && !window->isMaximized())
                    window->resize(F_ClientSizeFor(outer, frameExtra(window)));
            };
            // Some platforms know the frame at once, others only once the
            // window manager has framed the window.
            fit();
            QTimer::singleShot(0, window, fit);
            deleteLater();
        }
        return false;
    }

private:
    QSize m_outer;
};

}  // namespace

void S_FitOuterSizeWhenShown(QWidget* window, QSize outer) { new OuterSizeFit(window, outer); }

// Stored sizes are outer sizes, frame included, as the placements always were.
QSize F_ClientSizeFor(const QSize& outer, const QSize& frame) {
    return QSize(qMax(1, outer.width() - frame.width()), qMax(1, outer.height() - frame.height()));
}

void S_LoadWindowPlacement(QWidget* window, const PlacementKeys& keys) {
    QScreen* screen = placementScreen();
    if (!window || !screen) return;
    const double tpp = F_TwipsPerPixel(screen->logicalDotsPerInch());
    const QRect area = screen->geometry();
    const TwipSize screenSize{toTwips(area.width(), tpp), toTwips(area.height(), tpp)};
    // Centring needs the size the window will show with, not the one it was
    // created with: a window grows to what its controls need when shown.
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    window->resize(window->size().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()));
    const QSize frame = frameExtra(window);
    const QSize outer = window->size() + frame;
    const TwipSize design = keys.storesSize() ? TwipSize{keys.defaultWidth, keys.defaultHeight}
                                              : TwipSize{toTwips(outer.width(), tpp), toTwips(outer.height(), tpp)};
    const TwipRect rect = F_LoadPlacement(keys, gblnSavePos, gstrIniPath, screenSize, design);
    if (keys.storesSize()) {
        const QSize wanted(toPixels(rect.width, tpp), toPixels(rect.height, tpp));
        window->resize(F_ClientSizeFor(wanted, frame));
        // Before the first show the frame is not known yet: take it off once
        // the window has one, so that a size does not grow from run to run.
        if (frame.isNull() && !window->isVisible()) S_FitOuterSizeWhenShown(window, wanted);
    }
    window->move(area.left() + toPixels(rect.left, tpp), area.top() + toPixels(rect.top, tpp));
}

void S_SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys) {
    QScreen* screen = placementScreen();
    if (!window || !screen) return;
    const double tpp = F_TwipsPerPixel(screen->logicalDotsPerInch());
    const QPoint origin = screen->geometry().topLeft();
    const QRect outer = window->frameGeometry();
    const TwipRect current{toTwips(outer.x() - origin.x(), tpp), toTwips(outer.y() - origin.y(), tpp),
                           toTwips(outer.width(), tpp), toTwips(outer.height(), tpp)};
    S_SavePlacement(keys, gblnSavePos, window->isMinimized(), current, gstrIniPath);
}
