// The rename dialog headless: its checks, the question, its result, and how it looks.
#include "basics/modCommon.h"
#include "browser/screens/frmRename.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"
#include "support/FindWidget.h"
#include "support/QtTestRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Drives frmRename headless, with ScriptedDialogsGuard recording each message request and
// answering it with the result queued by answerMessage. Some tests call S_Prepare and click on a
// shown dialog. Others run F_ShowForm, which blocks, and act from a zero-delay timer that fires
// inside its modal loop. Each test builds its own dialog and guard, so recorded calls never carry
// over. The last test reaches the dialog only through the screen registry, via F_OpenScreen and
// whenModal.
class tst_frmRename : public QObject {
    Q_OBJECT

    static void type(frmRename& dialog, const QString& text) { find<QLineEdit>(dialog, "txtNewName")->setText(text); }
    // cmdExe0 is the button behind which the checks and the confirmation run; type sets the box
    // text directly, with no key events.
    static void change(frmRename& dialog) { find<QPushButton>(dialog, "cmdExe0")->click(); }

private slots:
    // A fixed font keeps the size checks in renders_with_nothing_cut the same on every machine;
    // gstrTitle is filled before any dialog is built.
    void initTestCase() {
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        gstrTitle = kProductTitle;
    }

    // Text is typed before S_Prepare to prove that S_Prepare clears the box; the label must show
    // the name without the "dbo" owner.
    void shows_the_old_name_without_its_owner_and_an_empty_box() {
        frmRename dialog;
        type(dialog, QStringLiteral("left over"));
        dialog.S_Prepare(ObjectName{"dbo", "受注明細"});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("オブジェクト名の変更"));
        QCOMPARE(find<QLabel>(dialog, "lblOldName")->text(), QStringLiteral("受注明細"));
        QCOMPARE(find<QLineEdit>(dialog, "txtNewName")->text(), QString());
        QCOMPARE(find<QLineEdit>(dialog, "txtNewName")->toolTip(),
                 QStringLiteral("変更後のオブジェクト名を入力して下さい"));
        QCOMPARE(find<QPushButton>(dialog, "cmdExe0")->text(), QStringLiteral("変更"));
        QCOMPARE(find<QPushButton>(dialog, "cmdExe1")->text(), QStringLiteral("キャンセル"));
        // The Tool flag plus equal minimum and maximum sizes make a fixed-size tool window.
        QVERIFY(dialog.windowFlags() & Qt::Tool);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    }

    // Two bad names go to one shown dialog: each click yields one exclamation message, the dialog
    // stays open with no result, and the box keeps the last text rather than being cleared.
    void refuses_a_quote_or_a_leading_symbol_and_keeps_the_dialog_open() {
        ScriptedDialogsGuard dialogs;
        frmRename dialog;
        dialog.S_Prepare(ObjectName{"dbo", "T1"});
        dialog.show();
        type(dialog, QStringLiteral("T'2"));
        change(dialog);
        type(dialog, QStringLiteral("#T2"));
        change(dialog);
        QCOMPARE(dialogs->messageTexts(), (QStringList{"オブジェクト名にシングルクォーテ－ションは使えません！",
                                                       "オブジェクト名の１文字目は記号以外にして下さい！"}));
        QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Exclamation);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), QString());
        QCOMPARE(find<QLineEdit>(dialog, "txtNewName")->text(), QStringLiteral("#T2"));
    }

    void an_empty_or_blank_box_is_refused_with_a_message_and_no_answer() {
        // A fresh guard and dialog per pass keep messageTexts to that pass's single message; three
        // spaces must be refused exactly like an empty box.
        for (const QString& text : {QString(), QStringLiteral("   ")}) {
            ScriptedDialogsGuard dialogs;
            frmRename dialog;
            dialog.S_Prepare(ObjectName{"dbo", "T1"});
            dialog.show();
            type(dialog, text);
            change(dialog);
            QCOMPARE(dialogs->messageTexts(), QStringList{kEmptyNameMessage});
            QCOMPARE(dialogs->calls()[0].icon, MsgIcon::Exclamation);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.result(), QString());
        }
    }

    // The first click is answered No, which leaves the dialog open and the result empty; the
    // second, answered Yes, hides it and sets the result to the typed text.
    void asks_before_changing_and_answers_the_name_on_yes_only() {
        ScriptedDialogsGuard dialogs;
        frmRename dialog;
        dialog.S_Prepare(ObjectName{"dbo", "T1"});
        dialog.show();
        type(dialog, QStringLiteral("表2"));
        dialogs->answerMessage(MsgResult::No);
        change(dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), QString());
        dialogs->answerMessage(MsgResult::Yes);
        change(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), QStringLiteral("表2"));
        // QStringList(2, text) builds two equal entries, one for each click, since the question is
        // asked both times.
        QCOMPARE(dialogs->messageTexts(), QStringList(2, QStringLiteral("本当に変更しても良いですか？")));
        QCOMPARE(dialogs->calls()[0].buttons, MsgButtons::YesNo);
    }

    void enter_presses_change() {
        ScriptedDialogsGuard dialogs;
        // The answer is queued before F_ShowForm because that call blocks until the dialog closes;
        // the singleShot body runs inside its modal loop, and Return in the line edit must act
        // like the change button.
        dialogs->answerMessage(MsgResult::Yes);
        frmRename dialog;
        QTimer::singleShot(0, &dialog, [&] {
            type(dialog, QStringLiteral("T2"));
            QTest::keyClick(find<QLineEdit>(dialog, "txtNewName"), Qt::Key_Return);
        });
        QCOMPARE(dialog.F_ShowForm(ObjectName{"dbo", "T1"}), QStringLiteral("T2"));
        QCOMPARE(dialogs->messageTexts(), QStringList{"本当に変更しても良いですか？"});
    }

    // One dialog object serves both runs, so F_ShowForm must work again after the dialog has
    // closed; neither Cancel nor Escape returns the typed text.
    void cancel_and_escape_answer_nothing() {
        frmRename dialog;
        QTimer::singleShot(0, &dialog, [&] {
            type(dialog, QStringLiteral("T2"));
            find<QPushButton>(dialog, "cmdExe1")->click();
        });
        QCOMPARE(dialog.F_ShowForm(ObjectName{"dbo", "T1"}), QString());
        QTimer::singleShot(0, &dialog, [&] {
            type(dialog, QStringLiteral("T2"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.F_ShowForm(ObjectName{"dbo", "T1"}), QString());
    }

    void the_registered_dialog_puts_its_answer_where_asked() {
        ScriptedDialogsGuard dialogs;
        S_RegisterRenameScreen();
        QWidget owner;
        owner.resize(400, 300);
        owner.show();
        // whenModal's callback receives the modal widget once F_OpenScreen shows it; it must be a
        // frmRename that was prepared with "T1".
        whenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<frmRename*>(modal);
            QVERIFY(dialog);
            QCOMPARE(find<QLabel>(*dialog, "lblOldName")->text(), QStringLiteral("T1"));
            type(*dialog, QStringLiteral("T2"));
            dialogs->answerMessage(MsgResult::Yes);
            change(*dialog);
        });
        // The "untouched" value shows whether the answer callback was ever called.
        QString answer = QStringLiteral("untouched");
        QVERIFY(F_OpenScreen(kScreenRename, {.parent = &owner,
                                             .object = ObjectName{"dbo", "T1"},
                                             .answer = [&answer](const QString& text) { answer = text; }}));
        QCOMPARE(answer, QStringLiteral("T2"));
        // Unregistering keeps the screen set up by S_RegisterRenameScreen from leaking into later
        // tests.
        S_UnregisterScreen(kScreenRename);
    }

    void renders_with_nothing_cut() {
        frmRename dialog;
        // Long old and new names test the widths; each label must reach its size hint, and each
        // button may be at most 16 pixels narrower than its own.
        dialog.S_Prepare(ObjectName{"dbo", "受注明細テーブル_2004"});
        type(dialog, QStringLiteral("受注明細テーブル_2005"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(button->width() >= button->sizeHint().width() - 16, qPrintable(button->objectName()));
        const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
        // The screenshot is saved only when VELVANE_SHOT_DIR is set, and a failed save fails the
        // test.
        if (!dir.isEmpty()) QVERIFY(dialog.grab().save(dir + QStringLiteral("/frmRename.png")));
    }
};

VELVANE_QTEST(tst_frmRename)
#include "tst_frmRename.moc"
