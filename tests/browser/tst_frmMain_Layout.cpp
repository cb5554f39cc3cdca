// Renders the main screen over the demo database, one kind at a time, and
// checks that no caption is cut and no control overlaps another. With
// VELVANE_SHOT_DIR set, each rendering is also written there as a PNG file.
#include "browser/frmMain.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "core/modCommon.h"
#include "support/ScriptedDialogs.h"
#include "support/StandinProcess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Checks the main screen's direct client widgets for fit and overlap as each kind in cboKind is
// selected, then once more for the first owner in a larger window. expectClientFits holds the
// geometry rules, and shoot optionally saves each rendering. Session globals and an open
// AdoConnection to the server started by StandinProcess must exist before frmMain is constructed.
class tst_frmMain_Layout : public QObject {
    Q_OBJECT

    static void expectClientFits(QWidget* client) {
        // Only direct children are checked, so widgets nested inside containers are measured only
        // as part of their container.
        const auto children = client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* widget : children) {
            if (!widget->isVisible()) continue;
            QVERIFY2(client->rect().contains(widget->geometry()),
                     qPrintable(widget->objectName() + QStringLiteral(" leaves the window")));
            // A default QSize is -1 by -1, so widget types not matched below pass the size check
            // and face only the containment and overlap checks.
            QSize need;
            if (auto* label = qobject_cast<QLabel*>(widget))
                need = label->sizeHint();
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                need = combo->minimumSizeHint();
            else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // The ampersand marks a mnemonic and is not drawn, so "&Open" is measured as
                // "Open": its advance plus 8, by the font height.
                QString caption = button->text();
                caption.remove(QLatin1Char('&'));
                // A button with no caption needs only its icon size.
                need = caption.isEmpty() ? button->iconSize()
                                         : QSize(button->fontMetrics().horizontalAdvance(caption) + 8,
                                                 button->fontMetrics().height());
                // Other button kinds, such as check and radio boxes, need their full size hint,
                // since the indicator takes room beyond the text.
                if (!qobject_cast<QPushButton*>(widget)) need = button->sizeHint();
            }
            QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
                     qPrintable(QStringLiteral("%1 is cut: %2x%3 < %4x%5")
                                    .arg(widget->objectName())
                                    .arg(widget->width())
                                    .arg(widget->height())
                                    .arg(need.width())
                                    .arg(need.height())));
            // Comparing pointers checks each visible pair once, when the later pointer is the one
            // under test.
            for (QWidget* other : children)
                if (other < widget && other->isVisible())
                    QVERIFY2(!other->geometry().intersects(widget->geometry()),
                             qPrintable(other->objectName() + QStringLiteral(" overlaps ") + widget->objectName()));
        }
    }

    static void shoot(QWidget* window, const QString& name) {
        const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
        // Unlike the rename test, a failed save here is ignored.
        if (!dir.isEmpty()) window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void initTestCase() { QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9)); }

    void every_kind_of_the_demo_database_fits_the_screen() {
        StandinProcess server(StandinOptions{true});
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        ScriptedDialogsGuard dialogs;
        gstrTitle = kProductTitle;
        gblnSavePos = false;
        gstrConnect = server.connectionString(QStringLiteral("demo"));
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        gstrDefaultOwner = QStringLiteral("dbo");
        gstrServerDB = QStringLiteral("SV01.demo");
        frmMain screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto* kind = screen.findChild<QComboBox*>(QStringLiteral("cboKind"));
        for (int k = 0; k < kind->count(); ++k) {
            // processEvents lets the relayout after the kind change finish before measuring.
            kind->setCurrentIndex(k);
            QCoreApplication::processEvents();
            expectClientFits(screen.centralWidget());
            shoot(&screen, QStringLiteral("frmMain_%1").arg(k));
        }
        // The final pass selects the first kind and the first owner, then checks a larger window.
        kind->setCurrentIndex(0);
        screen.findChild<QComboBox*>(QStringLiteral("cboUser"))->setCurrentIndex(0);
        screen.resize(900, 520);
        QCoreApplication::processEvents();
        expectClientFits(screen.centralWidget());
        shoot(&screen, QStringLiteral("frmMain_all_owners_larger"));
        // Only the two package kinds speak.
        QCOMPARE(dialogs->calls().size(), size_t(2));
        screen.close();
    }
};

QTEST_MAIN(tst_frmMain_Layout)
#include "tst_frmMain_Layout.moc"
