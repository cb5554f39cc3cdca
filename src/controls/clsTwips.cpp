#include "controls/clsTwips.h"

#include "basics/modTwips.h"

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
