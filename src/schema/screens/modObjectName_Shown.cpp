#include "schema/screens/modObjectName_Shown.h"

#include "controls/DialogSeam.h"

bool F_CheckObjectName(QWidget* parent, const QString& strName, int intKind) {
    const QString message = F_ObjectNameMessage(strName, intKind);
    if (message.isEmpty()) return true;
    F_MsgBox(parent, message, MsgIcon::Exclamation);
    return false;
}
