/*
 * Converts between twips and pixels using the primary screen's logical DPI, read once at
 * construction. It also places widgets by twips geometry. S_PlaceAsDesigned treats each child's
 * current pixel geometry as drawn at 15 twips per pixel and re-places it for the actual screen. It
 * descends into plain containers, but only on forms that have no layout.
 */
#include "controls/clsTwips.h"

#include "basics/modTwips.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

clsTwips::clsTwips() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_twipsPerPixel = F_TwipsPerPixel(screen->logicalDotsPerInch());
}

int clsTwips::px(int intTwips) const { return int(std::lround(intTwips / m_twipsPerPixel)); }

int clsTwips::twips(int intPixels) const { return int(std::lround(intPixels * m_twipsPerPixel)); }

void clsTwips::S_Place(QWidget* widget, int intLeft, int intTop, int intWidth, int intHeight) const {
    widget->setGeometry(px(intLeft), px(intTop), px(intWidth), px(intHeight));
}

// Each direct child's designed pixels become twips and are then converted back with this screen's
// ratio, so x = 10 becomes 150 twips first. Top-level windows are skipped. A child with its own
// layout is left as is, because the recursive call returns at once.
void clsTwips::S_PlaceAsDesigned(QWidget* form) const {
    constexpr int kDesignedTwipsPerPixel = 15;
    if (form->layout()) return;
    for (QWidget* widget : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isWindow()) continue;
        const QRect designed = widget->geometry();
        S_Place(widget, designed.x() * kDesignedTwipsPerPixel, designed.y() * kDesignedTwipsPerPixel,
                designed.width() * kDesignedTwipsPerPixel, designed.height() * kDesignedTwipsPerPixel);
        // A frame's own parts (a list's viewport and scroll bars) are its business.
        if (qobject_cast<QGroupBox*>(widget) || (widget->metaObject() == &QFrame::staticMetaObject) ||
            (widget->metaObject() == &QWidget::staticMetaObject))
            S_PlaceAsDesigned(widget);
    }
}
