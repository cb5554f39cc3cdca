/*
 * Installs three handlers for failures that have no waiting caller. One is a box for a screen
 * nobody registered, one is a warning with the description of a trace failure, and one is
 * showNotice for the notice service.
 */
#include "services/screens/modFailureBoxes.h"

#include "controls/DialogSeam.h"
#include "services/modExeSQL_S.h"
#include "services/modFailureOnce.h"
#include "services/modNotice.h"
#include "services/modScreens.h"

#include <QApplication>

namespace {

// Boxes for work that runs while a screen waits: over the active window.
void showNotice(NoticeBox box, const Failure& failure) {
    // There may be no active window, and then the box has no parent.
    QWidget* parent = QApplication::activeWindow();
    switch (box) {
        // Error shows the box only when F_ReportFailure allows it, ErrorAlways always shows it,
        // and Message shows just the description as a plain box.
        case NoticeBox::Error:
            if (F_ReportFailure(failure.number, failure.description))
                S_ShowError(parent, failure.number, failure.description);
            return;
        case NoticeBox::ErrorAlways:
            S_ShowError(parent, failure.number, failure.description);
            return;
        case NoticeBox::Message:
            F_MsgBox(parent, failure.description);
            return;
    }
}

}  // namespace

void S_InstallFailureBoxes() {
    S_SetMissingScreenHandler(
        [](QWidget* parent) { F_MsgBox(parent, QStringLiteral("この画面はまだ利用できません。")); });
    S_SetTraceFailureHandler(
        [](const Failure& failure) { F_MsgBox(nullptr, failure.description, MsgIcon::Exclamation); });
    S_SetNoticeHandler(showNotice);
}
