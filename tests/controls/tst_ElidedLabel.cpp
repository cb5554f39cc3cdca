/*
 * Checks ElidedLabel: when the label is narrower than its text, text() and the tool tip keep the
 * whole string, while shownText() is cut to fit the width and ends in "…". The minimum size hint
 * lets the label be that narrow, and once the width exceeds the text's advance the whole string is
 * shown.
 */
#include "controls/ElidedLabel.h"
#include "support/QtTestRegistry.h"

#include <QtTest>

class tst_ElidedLabel : public QObject {
    Q_OBJECT

private slots:
    void a_long_name_ends_in_an_ellipsis_with_the_whole_name_in_the_tool_tip() {
        const QString name = QStringLiteral("SELECT * FROM [dbo].[得意先別月次売上集計表_二千二十六年度第一四半期]");
        ElidedLabel label;
        label.setText(name);
        label.resize(120, 20);
        QCOMPARE(label.text(), name);
        QCOMPARE(label.toolTip(), name);
        QVERIFY(label.shownText().endsWith(QStringLiteral("…")));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.shownText()) <= 120);
        // Narrow is allowed: nothing is cut, only shortened.
        QVERIFY(label.minimumSizeHint().width() <= 120);
        label.resize(label.fontMetrics().horizontalAdvance(name) + 10, 20);
        QCOMPARE(label.shownText(), name);
    }
};

VELVANE_QTEST(tst_ElidedLabel)
#include "tst_ElidedLabel.moc"
