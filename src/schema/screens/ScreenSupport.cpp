/*
 * Helpers the creation screens use to open themselves modeless with their opener restored on
 * close, and to show a statement in the display screen.
 */
#include "schema/screens/ScreenSupport.h"

#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QDialog>

void S_RunHidingOpener(QDialog* screen, const ScreenRequest& request) {
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // The connection uses the screen as context, so it goes away with the screen; a null opener is
    // skipped.
    QObject::connect(screen, &QDialog::finished, screen, [opener = request.parent] {
        if (opener) opener->show();
    });
    screen->show();
}

void S_ShowStatement(QWidget* parent, const QString& strSQL) {
    F_OpenScreen(kScreenDisplay, {.parent = parent, .text = strSQL, .title = QString()});
}
