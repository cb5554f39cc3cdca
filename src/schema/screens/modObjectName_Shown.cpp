/*
 * Turns F_ObjectNameFailure's refusal into an exclamation box with its description; true only when
 * there is no refusal.
 */
#include "schema/screens/modObjectName_Shown.h"

#include "controls/DialogSeam.h"

bool F_CheckObjectName(QWidget* parent, const QString& strName, int intKind) {
    const MaybeFailure refusal = F_ObjectNameFailure(strName, intKind);
    if (!refusal) return true;
    F_MsgBox(parent, refusal->description, MsgIcon::Exclamation);
    return false;
}
