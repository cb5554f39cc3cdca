#pragma once
// One layout check for every screen: no caption cut, no control outside the
// window, no two sibling controls overlapping. With VELVANE_SHOT_DIR set, the
// renderings are also written there as PNG files for review.
#include <QString>
#include <QStringList>

class QWidget;

// What is wrong with the visible controls under root (the screen's client
// area or the whole dialog); empty when nothing is. The parts of a compound
// control (a list's scroll bars, a combo box's button) are its own business.
QStringList F_LayoutProblems(QWidget* root);

// In a Qt Test function: fails the test with every problem found.
#define VERIFY_LAYOUT(root)                                                                     \
    do {                                                                                        \
        const QStringList layoutProblems = F_LayoutProblems(root);                              \
        QVERIFY2(layoutProblems.isEmpty(), qPrintable(layoutProblems.join(QLatin1Char('\n')))); \
    } while (false)

// Writes window as VELVANE_SHOT_DIR/name.png when that variable is set.
void S_SaveShot(QWidget* window, const QString& name);
