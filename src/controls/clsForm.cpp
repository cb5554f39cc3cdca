/*
 * Window helpers that act on the top-level window of a given widget: switching its stay-on-top
 * flag, and finding a top-level widget by object name.
 */
#include "controls/clsForm.h"

#include <QApplication>
#include <QWidget>

int clsForm::F_SetFormTop(QWidget* lngHwnd, int intMode) const {
    if (!lngHwnd || (intMode != 0 && intMode != 1)) return 0;
    QWidget* window = lngHwnd->window();
    // The geometry is read before the flag change so that it can be restored afterwards.
    const QRect geometry = window->geometry();
    // Changing the flags hides the window; it comes back where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, intMode == 0);
    window->setGeometry(geometry);
    window->show();
    return 1;
}

bool clsForm::F_CheckDispForm(const QString& strFormName) const {
    // An empty name gives false instead of matching top-level widgets that have no object name.
    if (strFormName.isEmpty()) return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](const QWidget* window) { return window->objectName() == strFormName; });
}
