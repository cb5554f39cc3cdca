#pragma once
// What the creation screens share: the opener hidden while they are open and
// statements shown in the "SQL文" window.
#include <QString>

class QDialog;
class QWidget;
struct ScreenRequest;

// Shows the screen modeless; when it closes, it is deleted and the opener (which
// hid itself) is shown again.
void S_RunHidingOpener(QDialog* screen, const ScreenRequest& request);
// The statement in the "SQL文" window, with its default caption.
void S_ShowStatement(QWidget* parent, const QString& strSQL);
