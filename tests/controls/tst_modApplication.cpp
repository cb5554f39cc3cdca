// What the program sets on the application at start: Qt's own dialogs in
// Japanese, controls named by their tool tips for screen readers, and every
// window kept on its screen.
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/modApplication.h"
#include "support/QtTestRegistry.h"
#include "support/WhenModal.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class tst_modApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setFont(QFont(QStringList{QStringLiteral("Noto Sans CJK JP")}, 9));
        gstrTitle = kProductTitle;
        S_PrepareApplication(*qApp);
    }

    void a_question_reads_hai_iie_and_keeps_its_caption_whole() {
        setDialogs(nullptr);
        QStringList buttons;
        int width = 0;
        // The callback runs on the modal box. It records every button text and the box width, then
        // clicks the first button so the modal loop ends and F_MsgBox returns.
        whenModal([&](QWidget* box) {
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) buttons << button->text();
            width = box->width();
            box->findChildren<QAbstractButton*>().first()->click();
        });
        F_MsgBox(nullptr, QStringLiteral("OK"), MsgIcon::Question, MsgButtons::YesNoCancel);
        QVERIFY2(buttons.join(u'|').contains(QStringLiteral("はい")), qPrintable(buttons.join(u'|')));
        QVERIFY(buttons.join(u'|').contains(QStringLiteral("いいえ")));
        QVERIFY(buttons.join(u'|').contains(QStringLiteral("キャンセル")));
        // A two-letter message still leaves the title bar room for the product name.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The box must be wider than the bold title's pixel advance plus 100. A message of only
        // "OK" would otherwise size the box by its text alone.
        QVERIFY2(width > QFontMetrics(bold).horizontalAdvance(gstrTitle) + 100, qPrintable(QString::number(width)));
    }

    void the_input_box_and_the_file_dialogs_speak_japanese() {
        QInputDialog input;
        input.show();  // the dialog builds its buttons when first shown
        const auto* box = input.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QVERIFY(box->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
        QFileDialog open;
        // Without DontUseNativeDialog the platform dialog could be used, and it has no
        // QDialogButtonBox child to search for.
        open.setOption(QFileDialog::DontUseNativeDialog);
        open.setAcceptMode(QFileDialog::AcceptOpen);
        QVERIFY(open.findChild<QDialogButtonBox*>()
                    ->button(QDialogButtonBox::Open)
                    ->text()
                    .contains(QStringLiteral("開く")));
        QFileDialog save;
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        QVERIFY(save.findChild<QDialogButtonBox*>()
                    ->button(QDialogButtonBox::Save)
                    ->text()
                    .contains(QStringLiteral("保存")));
    }

    void a_control_says_its_tool_tip_and_follows_it() {
        QWidget window;
        auto* picture = new QPushButton(&window);
        picture->setToolTip(QStringLiteral("オブジェクトを検索します"));
        auto* named = new QPushButton(&window);
        named->setAccessibleName(QStringLiteral("検索"));
        named->setToolTip(QStringLiteral("別の説明"));
        window.show();
        QCOMPARE(picture->accessibleName(), QStringLiteral("オブジェクトを検索します"));
        picture->setToolTip(QStringLiteral("ビューを削除します"));
        QCOMPARE(picture->accessibleName(), QStringLiteral("ビューを削除します"));
        // A name a screen gave on purpose stays.
        QCOMPARE(named->accessibleName(), QStringLiteral("検索"));
    }

    void a_window_placed_past_the_edge_comes_back_whole() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.resize(300, 200);
        // The window is moved so that its top-left corner lies 100 pixels from the right edge and
        // 50 from the bottom. That leaves 200 of its 300 width and 150 of its 200 height outside
        // the available area.
        window.move(area.right() - 100, area.bottom() - 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_VERIFY2 polls, because the window may be moved back only after further events are
        // processed. The size check that follows shows the window is moved, not shrunk.
        QTRY_VERIFY2(
            area.contains(window.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())));
        QCOMPARE(window.size(), QSize(300, 200));
    }
};

VELVANE_QTEST(tst_modApplication)
#include "tst_modApplication.moc"
