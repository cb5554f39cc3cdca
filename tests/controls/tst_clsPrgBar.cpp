// The progress bar as the output screens use it.
#include "controls/clsPrgBar.h"
#include "support/QtTestRegistry.h"

#include <QProgressBar>
#include <QtTest>

#include <memory>

class tst_clsPrgBar : public QObject {
    Q_OBJECT

private slots:
    void is_created_only_in_a_parent() {
        clsPrgBar bar;
        // Create refuses to build a bar while no parent object is set, and bar() then stays null,
        // so SetParentObject has to come first.
        QCOMPARE(bar.Create(0, 0, 200, 20, true, false), false);
        QVERIFY(!bar.bar());
        QWidget form;
        bar.SetParentObject(&form);
        QCOMPARE(bar.Create(10, 20, 280, 20, true, false), true);
        QCOMPARE(bar.bar()->parentWidget(), &form);
        QCOMPARE(bar.bar()->geometry(), QRect(10, 20, 280, 20));
        QCOMPARE(bar.bar()->orientation(), Qt::Horizontal);
        QCOMPARE(bar.bar()->isTextVisible(), false);
    }

    void shows_a_full_bar_for_too_large_a_value_and_an_empty_one_for_a_negative_value() {
        QWidget form;
        clsPrgBar bar;
        bar.SetParentObject(&form);
        bar.Create(0, 0, 200, 20, true, false);
        // The value is clamped to the range. With the default range, 150 reads back as 100 and the
        // widget sits at its maximum, while -5 reads back as 0 and the widget sits at its minimum.
        bar.Value(150);
        QCOMPARE(bar.Value(), 100);
        QCOMPARE(bar.bar()->value(), bar.bar()->maximum());
        bar.Value(-5);
        QCOMPARE(bar.Value(), 0);
        QCOMPARE(bar.bar()->value(), bar.bar()->minimum());
    }

    void shows_a_range_beyond_16_bits_in_proportion() {
        QWidget form;
        clsPrgBar bar;
        bar.SetParentObject(&form);
        bar.Create(0, 0, 200, 20, true, true);
        QCOMPARE(bar.bar()->orientation(), Qt::Vertical);
        // The range 0 to 100000 is wider than 16 bits. Value returns the number as set, 50000, but
        // the widget's own minimum and maximum may differ, so the check only asks that the
        // widget's fill fraction is within 0.001 of one half.
        bar.SetRange(100000, 0);
        bar.Value(50000);
        QCOMPARE(bar.Value(), 50000);
        const double shown =
            double(bar.bar()->value() - bar.bar()->minimum()) / double(bar.bar()->maximum() - bar.bar()->minimum());
        QVERIFY(qAbs(shown - 0.5) < 0.001);
    }

    void colours_the_background_and_the_bar() {
        QWidget form;
        clsPrgBar bar;
        bar.SetParentObject(&form);
        bar.Create(0, 0, 200, 20, true, false);
        bar.SetBackColor(0xFFFFFF);
        bar.SetBarColor(0xFF0000);  // blue in RGB numbers
        // Both colours land in one style sheet on the bar widget. 0xFF0000 comes out as #0000ff,
        // so the low byte of the colour number is taken as red.
        QVERIFY(bar.bar()->styleSheet().contains("background-color: #ffffff"));
        QVERIFY(bar.bar()->styleSheet().contains("background-color: #0000ff"));
    }

    void destroy_removes_the_bar_and_the_form_may_go_first() {
        auto form = std::make_unique<QWidget>();
        clsPrgBar bar;
        bar.SetParentObject(form.get());
        bar.Create(0, 0, 200, 20, true, false);
        QCOMPARE(form->findChildren<QProgressBar*>().size(), 1);
        // Destroy deletes the QProgressBar itself, so the form is left with no such child.
        bar.Destroy();
        QCOMPARE(form->findChildren<QProgressBar*>().size(), 0);
        bar.Create(0, 0, 200, 20, true, false);
        // Deleting the form first also deletes the bar widget it owns. Value and Destroy called
        // afterwards must not touch that widget, and Value still returns 10, so the number is kept
        // by clsPrgBar itself.
        form.reset();
        bar.Value(10);
        bar.Destroy();
        QCOMPARE(bar.Value(), 10);
    }
};

VELVANE_QTEST(tst_clsPrgBar)
#include "tst_clsPrgBar.moc"
