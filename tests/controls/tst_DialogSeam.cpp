// The Qt dialogs behind the seam: caption, icon, buttons, default button and
// the answer read back from the button pressed.
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/ListMessageBox.h"
#include "support/QtTestRegistry.h"
#include "support/WhenModal.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Each test queues a handler with whenModal before making the blocking dialog call. The handler
// receives the modal widget, reads what it shows, and then ends it by a button click, Escape,
// accept or reject, so that the call under test can return.
class tst_DialogSeam : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Passing nullptr to setDialogs before any test is expected to make dialogs() reach the Qt
        // dialogs named above, not a scripted replacement such as the ScriptedDialogsGuard used by
        // other tests.
        setDialogs(nullptr);
        // Later checks compare captions with kProductTitle, and this value of gstrTitle is what
        // the message and list boxes are expected to show.
        gstrTitle = kProductTitle;
    }

    // The enums are carried as int columns and cast back in the test. Each row pairs the seam's
    // icon, buttons and default with the QMessageBox icon and default it should map to, plus the
    // standard button to press.
    void message_box_carries_title_icon_buttons_and_default_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<int>("expectedDefault");
        QTest::newRow("information OK") << int(MsgIcon::Information) << int(MsgButtons::OK) << int(MsgResult::OK)
                                        << int(QMessageBox::Ok) << int(QMessageBox::Information)
                                        << int(QMessageBox::Ok);
        // The button pressed (Yes) differs from the default (No), so the result must follow the
        // click, not the default.
        QTest::newRow("question yes/no, No default")
            << int(MsgIcon::Question) << int(MsgButtons::YesNo) << int(MsgResult::No) << int(QMessageBox::Yes)
            << int(QMessageBox::Question) << int(QMessageBox::No);
        // MsgIcon::Exclamation is expected to appear as QMessageBox::Warning. Cancel is pressed
        // while OK is the default, so the result must be Cancel.
        QTest::newRow("exclamation OK/Cancel, Cancel pressed")
            << int(MsgIcon::Exclamation) << int(MsgButtons::OKCancel) << int(MsgResult::OK) << int(QMessageBox::Cancel)
            << int(QMessageBox::Warning) << int(QMessageBox::Ok);
    }

    void message_box_carries_title_icon_buttons_and_default() {
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, press);
        QFETCH(int, expectedIcon);
        QFETCH(int, expectedDefault);

        QString title;
        int shownIcon = -1;
        int shownDefault = -1;
        // The captures are by reference because the handler runs inside F_MsgBox. The values it
        // records are compared only after the call returns.
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            shownIcon = box->icon();
            // The default push button is converted back to its StandardButton value so that it can
            // be compared with the int expectedDefault.
            shownDefault = box->standardButton(box->defaultButton());
            // The button is found by the standard value in the press column. In the "question
            // yes/no" row that is Yes, even though No is the default.
            box->button(QMessageBox::StandardButton(press))->click();
        });
        const MsgResult result =
            F_MsgBox(nullptr, QStringLiteral("本文"), MsgIcon(icon), MsgButtons(buttons), MsgResult(defaultButton));
        QCOMPARE(title, kProductTitle);
        QCOMPARE(shownIcon, expectedIcon);
        QCOMPARE(shownDefault, expectedDefault);
        // The pressed button is mapped back to a MsgResult. Ok gives OK, Cancel gives Cancel, Yes
        // gives Yes, and anything else gives No.
        const MsgResult expected = press == QMessageBox::Ok       ? MsgResult::OK
                                   : press == QMessageBox::Cancel ? MsgResult::Cancel
                                   : press == QMessageBox::Yes    ? MsgResult::Yes
                                                                  : MsgResult::No;
        QCOMPARE(result, expected);
    }

    // Escape closes a Yes/No box as No, even when Yes is the default button.
    void closing_a_question_by_escape_answers_no() {
        whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(F_MsgBox(nullptr, QStringLiteral("?"), MsgIcon::Question, MsgButtons::YesNo, MsgResult::Yes),
                 MsgResult::No);
    }

    // The last argument seeds the text field ("T1" is checked first). Accepting after an edit
    // returns the edited text. Rejecting returns std::nullopt, so a cancel stays distinct from an
    // accepted empty string.
    void input_box_returns_text_or_nothing_when_cancelled() {
        whenModal([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input);
            QCOMPARE(input->textValue(), QStringLiteral("T1"));
            input->setTextValue(QStringLiteral("T2"));
            input->accept();
        });
        QCOMPARE(dialogs().inputBox(nullptr, QStringLiteral("名前"), QString(), QStringLiteral("T1")),
                 std::optional<QString>(QStringLiteral("T2")));
        whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        QCOMPARE(dialogs().inputBox(nullptr, QStringLiteral("名前"), QString(), QStringLiteral("T1")), std::nullopt);
    }

    // open = false asks for a save dialog in the temporary directory. The handler types "create"
    // with no extension, and the result must be create.sql in that directory, so defaultSuffix is
    // appended.
    void save_dialog_adds_the_default_extension_and_cancel_gives_empty() {
        QTemporaryDir dir;
        FileDialogRequest request;
        request.open = false;
        request.startDir = dir.path();
        request.filter = QStringLiteral("SQLファイル (*.sql)");
        request.defaultSuffix = QStringLiteral("sql");
        QString title;
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            dialog->selectFile(QStringLiteral("create"));
            static_cast<QDialog*>(dialog)->accept();
        });
        // The title is assigned after the handler is queued. That is enough, because the handler
        // only fires during fileDialog below.
        request.title = QStringLiteral("SQLファイルに保存");
        QCOMPARE(dialogs().fileDialog(nullptr, request), dir.filePath(QStringLiteral("create.sql")));
        QCOMPARE(title, request.title);

        whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        // Rejecting the file dialog yields an empty QString rather than a path.
        QCOMPARE(dialogs().fileDialog(nullptr, request), QString());
    }

    // Forty entries are more than the list shows at once, so its vertical scroll bar must have a
    // nonzero maximum. The list is found by the object name kListMessageList.
    void list_message_shows_every_item_in_a_scrolling_list() {
        QStringList files;
        for (int i = 1; i <= 40; ++i) files << QStringLiteral("/out/dbo.表%1.csv").arg(i);
        QStringList shown;
        bool scrolls = false;
        QString title;
        QString text;
        whenModal([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* list = modal->findChild<QListWidget*>(QLatin1String(kListMessageList));
            QVERIFY(list);
            for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
            scrolls = list->verticalScrollBar()->maximum() > 0;
            // The last non-empty label is taken as the message text, which skips labels with no
            // text, such as an icon label.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (!label->text().isEmpty()) text = label->text();
            auto* bar = modal->findChild<QDialogButtonBox*>();
            QVERIFY(bar);
            // MsgResult::No as default must make the No button of the button box the default push
            // button.
            QVERIFY(bar->button(QDialogButtonBox::No)->isDefault());
            bar->button(QDialogButtonBox::Yes)->click();
        });
        QCOMPARE(dialogs().listMessage(nullptr, QStringLiteral("40件のファイルが存在します。上書きしますか？"), files,
                                       MsgIcon::Question, MsgButtons::YesNo, MsgResult::No),
                 MsgResult::Yes);
        QCOMPARE(title, kProductTitle);
        QCOMPARE(text, QStringLiteral("40件のファイルが存在します。上書きしますか？"));
        QCOMPARE(shown, files);
        QVERIFY(scrolls);

        // As with the plain message box, Escape on the list message answers No even with Yes as
        // default.
        whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(dialogs().listMessage(nullptr, QStringLiteral("?"), files, MsgIcon::Question, MsgButtons::YesNo,
                                       MsgResult::Yes),
                 MsgResult::No);
    }
};

VELVANE_QTEST(tst_DialogSeam)
#include "tst_DialogSeam.moc"
