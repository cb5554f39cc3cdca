/*
 * Registers three screen openers with the screen registry. Each opener takes its request, opens or
 * reuses its window, and returns true. shownInstance finds an existing top-level window by object
 * name and type, so the console and the assistant are reused rather than opened twice.
 */
#include "console/screens/ConsoleScreens.h"

#include "console/screens/frmExeSQL.h"
#include "console/screens/frmHistory.h"
#include "console/screens/frmTextCopy.h"
#include "services/modScreens.h"

#include <QApplication>

namespace {

template <class Screen>
Screen* shownInstance(const QString& strName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == strName)
            if (auto* screen = qobject_cast<Screen*>(w)) return screen;
    return nullptr;
}

bool openExeSQL(const ScreenRequest& request) {
    // One console at a time.
    if (frmExeSQL* shown = shownInstance<frmExeSQL>(kScreenExeSQL); shown && shown->isVisible()) {
        shown->activateWindow();
        return true;
    }
    // The new console is owned by the caller's window, which is hidden here and shown again when
    // the console closes. The console deletes itself on close.
    auto* screen = new frmExeSQL(request.parent ? request.parent->window() : nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose, true);
    if (request.parent) request.parent->window()->hide();
    screen->show();
    return true;
}

bool openHistory(const HistoryRequest& request) {
    // The picker is modal, so its answer is handed to the callback before this returns.
    const QString answer = frmHistory::F_LoadForm(request.parent, request.statement);
    if (request.answer) request.answer(answer);
    return true;
}

bool openTextCopy(const TextCopyRequest& request) {
    frmTextCopy* screen = shownInstance<frmTextCopy>(kScreenTextCopy);
    if (!screen) screen = new frmTextCopy(request.parent);
    screen->S_ShowForm(request.target);
    return true;
}

}  // namespace

void S_RegisterConsoleScreens() {
    S_RegisterScreen(kScreenExeSQL, openExeSQL);
    S_RegisterScreen(kScreenHistory, openHistory);
    S_RegisterScreen(kScreenTextCopy, openTextCopy);
}
