/*
 * whenModal stamps the waiter with the current test function and data tag and hands it to poll,
 * which reschedules itself every 10 ms on the event loop until a modal widget is active or the
 * deadline passes.
 */
#include "support/WhenModal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray currentTest() {
    return QByteArray(QTest::currentTestFunction()) + '/' + QByteArray(QTest::currentDataTag());
}

void poll(std::function<void(QWidget*)> action, QDeadlineTimer deadline, QByteArray owner) {
    QTimer::singleShot(10, [action = std::move(action), deadline, owner = std::move(owner)]() mutable {
        // A waiter left over from an earlier test must not answer this one's dialogs.
        if (currentTest() != owner) {
            qWarning("%s ended before a modal dialog came up", owner.constData());
            return;
        }
        // A QPointer, so that a dialog the action deletes reads as null and is not touched
        // afterwards.
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal) {
            if (deadline.hasExpired()) {
                QTest::qFail("no modal dialog came up in time", __FILE__, __LINE__);
                return;
            }
            poll(std::move(action), deadline, std::move(owner));
            return;
        }
        action(modal);
        if (modal && modal->isVisible()) {
            QTest::qFail(qPrintable(QStringLiteral("the dialog \"%1\" was left open").arg(modal->windowTitle())),
                         __FILE__, __LINE__);
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
}

}  // namespace

void whenModal(std::function<void(QWidget*)> action, int msDeadline) {
    // The deadline starts now, when the waiter is set up, not when a dialog appears.
    poll(std::move(action), QDeadlineTimer(msDeadline), currentTest());
}
