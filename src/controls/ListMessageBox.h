#pragma once
// The Qt form of DialogSeam::listMessage: icon and text, the list in a
// scrolling view, and the buttons, answered as a message box is.
#include "controls/DialogSeam.h"

#include <QStringList>

// The list's object name, for tests that look for it.
inline constexpr char kListMessageList[] = "lstListMessage";

MsgResult F_ShowListMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                            MsgButtons buttons, MsgResult defaultButton);
