#include "schema/screens/ScreenSupport.h"

#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QDialog>

void S_RunHidingOpener(QDialog* screen, const ScreenRequest& request) {
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(screen, &QDialog::finished, screen, [opener = request.parent] {
        if (opener) opener->show();
    });
    screen->show();
}

void S_RefreshOpener(QWidget* opener, int intKind) {
    if (opener) QMetaObject::invokeMethod(opener, "S_RefreshList", Q_ARG(int, intKind));
}

void S_ShowStatement(QWidget* parent, const QString& strSQL) {
    ScreenRequest request;
    request.parent = parent;
    request.extra = {{kRequestText, strSQL}, {kRequestTitle, QString()}};
    F_OpenScreen(kScreenDisplay, request);
}
