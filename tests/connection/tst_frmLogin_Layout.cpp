// Renders the login screen, the options screen and the version box as a
// person sees them and checks that no caption is cut. With VELVANE_SHOT_DIR
// set, the renderings are also written there as PNG files for review.
#include "connection/frmLogin.h"
#include "connection/modPassword.h"
#include "core/frmOption.h"
#include "core/frmVersion.h"
#include "core/modCommon.h"
#include "core/modINI.h"
#include "core/modStartUp.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Shows the window and processes events so layouts assign real geometry. It then requires each
// visible label and button to be as large as it needs and to lie wholly inside the window, and
// requires that no two visible siblings overlap. QVERIFY2 returns from this helper on the first
// failure and marks the running test slot failed.
void expectNothingCut(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Menus are separate popup windows, so their geometry says nothing about this window.
        if (!widget->isVisible() || qobject_cast<QMenu*>(widget)) continue;
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget)) continue;
        // Push buttons ask for a generous minimum; what matters is their caption.
        QSize need = widget->minimumSizeHint().expandedTo(QSize(0, 0));
        // The & is a mnemonic marker, not drawn, so it is removed before measuring. The need is
        // the text advance, plus icon width and 4 when there is an icon, plus 8, by font height
        // plus 4. Example: a 40-pixel caption with no icon needs 48 pixels of width.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            need = QSize(button->fontMetrics().horizontalAdvance(caption) + iconWidth + 8,
                         button->fontMetrics().height() + 4);
        }
        QVERIFY2(widget->width() >= need.width() && widget->height() >= need.height(),
                 qPrintable(QStringLiteral("%1 is cut")
                                .arg(widget->objectName().isEmpty() ? widget->property("text").toString()
                                                                    : widget->objectName())));
        // mapTo adds up the offsets through each parent, so nested widgets are checked in window
        // coordinates.
        const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QVERIFY2(window->rect().contains(inWindow),
                 qPrintable(widget->objectName() + QStringLiteral(" leaves the window")));
    }
    // Siblings in one layout never overlap.
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* a : children)
        for (QWidget* b : children) {
            // Comparing pointers with >= visits each unordered pair once and never a widget with
            // itself.
            if (a >= b || a->parentWidget() != b->parentWidget() || !a->isVisible() || !b->isVisible()) continue;
            // Top-level windows and menus are placed independently of their siblings, so they are
            // left out of the overlap check.
            if (!a->isWindow() && !b->isWindow() && !qobject_cast<QMenu*>(a) && !qobject_cast<QMenu*>(b))
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + QStringLiteral(" overlaps ") + b->objectName()));
        }
}

void shoot(QWidget* window, const char* name) {
    // With the variable unset or empty, nothing is written.
    const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
    if (!dir.isEmpty())
        window->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}
}  // namespace

class tst_frmLogin_Layout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A fixed font and size give the same text measurements wherever the test runs.
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        // An in-memory secret store replaces the default one for every slot.
        setSecretStore(std::make_unique<MemorySecretStore>());
    }

    // Builds a throwaway program folder whose INI holds one database entry, points the start-up
    // settings at it and at a throwaway lock folder, then loads the login form, which must
    // succeed. The layout is checked before optMode0 is clicked; the state after the click is only
    // captured as a picture.
    void login_screen() {
        ScriptedDialogsGuard dialogs;
        QTemporaryDir program;
        QTemporaryDir locks;
        const QString ini = program.filePath(QStringLiteral("VLVN_S.ini"));
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("Name"), QStringLiteral("デモ (ローカル)"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("Server"), QStringLiteral("127.0.0.1,14330"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("DB"), QStringLiteral("demo"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("User"), QStringLiteral("sa"), ini);
        F_WriteIni(QStringLiteral("DataBase_0"), QStringLiteral("LoginMode"), QStringLiteral("1"), ini);
        StartUpSettings settings;
        settings.programFolder = program.path();
        settings.lockFolder = locks.path();
        settings.probeDataAccess = [] { return QStringLiteral("x"); };
        frmLogin login;
        QVERIFY(login.F_Load(settings));
        expectNothingCut(&login);
        shoot(&login, "login");
        login.findChild<QAbstractButton*>(QStringLiteral("optMode0"))->click();
        shoot(&login, "login_windows_mode");
        login.close();
    }

    void options_screen() {
        ScriptedDialogsGuard dialogs;
        // All four output paths get the same folder containing Japanese text before the options
        // form is built.
        gstrPathA = gstrPathB = gstrPathC = gstrPathD = QStringLiteral("/home/user/velvane/出力/");
        frmOption form;
        expectNothingCut(&form);
        shoot(&form, "options");
    }

    void version_box() {
        frmVersion box;
        expectNothingCut(&box);
        shoot(&box, "version");
    }
};

// QTEST_MAIN supplies main, creating the application object that QApplication::setFont above
// needs.
QTEST_MAIN(tst_frmLogin_Layout)
#include "tst_frmLogin_Layout.moc"
