#pragma once
// The SQL console's screens in the screen registry, and what the console
// hands the picker and the assistant through a ScreenRequest.
#include <QMetaType>
#include <QString>
#include <functional>

// "frmExeSQL": the parent is the main screen, hidden while the console is open.
// "frmHistory": object is the statement text; extra[kHistoryAnswer] a
// HistoryAnswer that receives the chosen text (or the text passed in).
// "frmTextCopy": extra[kPasteTarget] the QObject* of the text box to paste into.
inline const QString kHistoryAnswer = QStringLiteral("answer");
inline const QString kPasteTarget = QStringLiteral("target");
using HistoryAnswer = std::function<void(const QString&)>;

void S_RegisterConsoleScreens();
