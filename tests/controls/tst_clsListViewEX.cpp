// The report list as the screens drive it: filling, selecting, sorting,
// sizing, and the events raised from mouse, keyboard and header.
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXKeys.h"
#include "controls/clsListViewEXView.h"
#include "support/QtTestRegistry.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The host is heap-held so tests can resize or inspect it. Members are destroyed in reverse order,
// so the list goes before its host. Showing the host gives the view real geometry for clicks,
// scrolling and column fitting.
struct Fixture {
    Fixture() {
        host->resize(400, 300);
        list.TargetPictureBox(host.get());
        list.Create();
        host->show();
    }
    // Columns "A" to "C", one row per entry of texts, each cell "<text><column>".
    void fill(const QStringList& texts) {
        // Redraw stays off while all columns and rows are rebuilt, and it is turned back on at the
        // end of fill.
        list.AutoRedraw(false);
        list.ListItemsClear();
        list.ColumnHeaderClear();
        // An index of -1 appends the column, as the column test shows with returns 0 then 1. The
        // width is 60, and alignment 0 is used while 2 centres.
        for (const char* title : {"A", "B", "C"}) list.ColumnHeaderAdd(-1, {}, 60, title, 0, -1);
        for (const QString& text : texts) {
            // Adding at ListItemsCount() appends. The row's column-0 text is, for example, "b0"
            // for the entry "b".
            list.ListItemsAdd(list.ListItemsCount(), {}, text + "0", -1, -1);
            for (int col = 1; col < 3; ++col)
                list.ListItemsAddSubItem(list.ListItemsCount() - 1, col, text + QString::number(col));
        }
        list.LV_SetIndex(0);
        list.AutoRedraw(true);
    }
    QStringList column(int col) const {
        QStringList texts;
        for (int row = 0; row < list.ListItemsCount(); ++row) texts << list.ListItemsText(row, col);
        return texts;
    }
    // The point is 5 pixels into the column's section and halfway down the header, in
    // header-viewport coordinates, which is what mouseClick on the header viewport needs.
    QPoint headerPoint(int col) const {
        QHeaderView* header = list.view()->horizontalHeader();
        return {header->sectionViewportPosition(col) + 5, header->height() / 2};
    }
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    clsListViewEX list;
};

// Mouse events report positions in twips, and this converts the test's pixel points the same way,
// using the view's horizontal logical DPI.
int twips(const clsListViewEX& list, int pixels) { return F_LvTwips(pixels, list.view()->logicalDpiX()); }

}  // namespace

class tst_clsListViewEX : public QObject {
    Q_OBJECT

private slots:
    // Before Create the list answers fixed failure values, and Create itself fails without a
    // target host. Once the host is set, Create succeeds and the column count changes from -1 to
    // 0.
    void answers_failure_values_before_it_is_created() {
        QWidget host;
        clsListViewEX list;
        QCOMPARE(list.Create(), false);
        QCOMPARE(list.ColumnHeaderCount(), -1);
        QCOMPARE(list.ItemTopIndex(), -1);
        QCOMPARE(list.ListItemsAdd(-1, {}, "x"), -1);
        QCOMPARE(list.ListItemsCount(), 0);
        QCOMPARE(list.ListItemsSelectIndex(), -1);
        QCOMPARE(list.SortOrder(), 1);
        QCOMPARE(list.ViewStyle(), 1);
        QCOMPARE(list.GlidLine(), false);
        list.TargetPictureBox(&host);
        QCOMPARE(list.Create(), true);
        QCOMPARE(list.ColumnHeaderCount(), 0);
    }

    void counts_the_columns_it_added_until_they_are_cleared() {
        Fixture f;
        // The return value is the new column's index. Inserting "TYPE" at 1 pushes "UNIQUE" to 2,
        // and alignment 2 gives a horizontally centred header.
        QCOMPARE(f.list.ColumnHeaderAdd(-1, {}, 100, "テーブル名", 0), 0);
        QCOMPARE(f.list.ColumnHeaderAdd(-1, {}, 50, "UNIQUE", 2), 1);
        QCOMPARE(f.list.ColumnHeaderAdd(1, {}, 80, "TYPE", 1), 1);
        QCOMPARE(f.list.ColumnHeaderCount(), 3);
        QCOMPARE(f.list.view()->columnWidth(1), 80);
        QCOMPARE(f.list.view()->model()->headerData(1, Qt::Horizontal).toString(), QString("TYPE"));
        QCOMPARE(f.list.view()->model()->headerData(2, Qt::Horizontal).toString(), QString("UNIQUE"));
        const auto centred = f.list.view()->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole);
        QVERIFY(centred.value<Qt::Alignment>().testFlag(Qt::AlignHCenter));
        f.list.ColumnHeaderClear();
        QCOMPARE(f.list.ColumnHeaderCount(), 0);
    }

    void reports_no_selection_as_minus_one() {
        Fixture f;
        QCOMPARE(f.list.ListItemsSelectIndex(), -1);
        f.fill({"a", "b"});
        f.list.view()->clearSelection();
        QCOMPARE(f.list.ListItemsSelectIndex(), -1);
    }

    // SingleSel keeps at most one row selected. LV_SetIndex(3) on three rows is ignored, and
    // removing the selected last row leaves no selection, which setting index 2 again cannot
    // restore.
    void selects_only_rows_that_exist() {
        Fixture f;
        f.list.SingleSel(true);
        f.fill({"a", "b", "c"});
        QCOMPARE(f.list.ListItemsSelectIndex(), 0);
        f.list.LV_SetIndex(3);
        QCOMPARE(f.list.ListItemsSelectIndex(), 0);
        f.list.LV_SetIndex(2);
        QCOMPARE(f.list.ListItemsSelectIndex(), 2);
        QCOMPARE(f.list.view()->selectionModel()->selectedRows().size(), 1);
        // Deleting the last row and selecting its index again selects nothing.
        f.list.ListItemsRemove(2);
        QCOMPARE(f.list.ListItemsSelectIndex(), -1);
        f.list.LV_SetIndex(2);
        QCOMPARE(f.list.ListItemsSelectIndex(), -1);
        QCOMPARE(f.list.ListItemsText(1, 0), QString("b0"));
    }

    // Without SingleSel, LV_SetIndex adds row 2 to the row 0 that fill selected.
    // ListItemsSelectIndex then reports the first selected row, 0.
    void without_single_selection_adds_to_the_selection() {
        Fixture f;
        f.fill({"a", "b", "c"});
        f.list.LV_SetIndex(2);
        QCOMPARE(f.list.view()->selectionModel()->selectedRows().size(), 2);
        QCOMPARE(f.list.ListItemsSelectIndex(), 0);
    }

    // Cell text is kept in full whether set by ListView_SetItemText or ListItemsAddSubItem. A
    // column (7) or row (5) that does not exist reads as an empty string.
    void keeps_a_long_cell_text_whole() {
        Fixture f;
        f.fill({"a"});
        const QString ascii(300, QChar('x'));
        const QString wide = QString("あ").repeated(200);
        f.list.ListView_SetItemText(0, 1, ascii);
        f.list.ListItemsAddSubItem(0, 2, wide);
        QCOMPARE(f.list.ListItemsText(0, 1), ascii);
        QCOMPARE(f.list.ListItemsText(0, 2), wide);
        QCOMPARE(f.list.view()->model()->index(0, 1).data().toString(), ascii);
        QCOMPARE(f.list.ListItemsText(0, 7), QString());
        QCOMPARE(f.list.ListItemsText(5, 0), QString());
    }

    void inserts_rows_where_asked_and_raises_ItemAdd_and_DeleteItem() {
        Fixture f;
        f.list.ColumnHeaderAdd(-1, {}, 60, "A", 0);
        QList<int> added;
        QList<QPair<int, QString>> deleted;  // row and its text while the event runs
        connect(&f.list, &clsListViewEX::ItemAdd, [&](int row) {
            QCOMPARE(f.list.ListItemsText(row, 0).isEmpty(), false);
            added << row;
        });
        connect(&f.list, &clsListViewEX::DeleteItem,
                [&](int row) { deleted << qMakePair(row, f.list.ListItemsText(row, 0)); });
        // Index -1 on an empty list gives row 0. Adding "second" at 1 pushes "third" down, and
        // index 99 clamps to the end, row 3. ItemAdd fires with the text already in place.
        QCOMPARE(f.list.ListItemsAdd(-1, "key", "first"), 0);
        QCOMPARE(f.list.ListItemsAdd(1, {}, "third"), 1);
        QCOMPARE(f.list.ListItemsAdd(1, {}, "second"), 1);
        QCOMPARE(f.list.ListItemsAdd(99, {}, "fourth"), 3);
        QCOMPARE(added, (QList<int>{0, 1, 1, 3}));
        QCOMPARE(f.column(0), (QStringList{"first", "second", "third", "fourth"}));

        // Removing row 5 of four does nothing. DeleteItem fires while the row can still be read,
        // and Clear raises it from the last row up: 2 "fourth", 1 "third", 0 "first".
        f.list.ListItemsRemove(1);
        f.list.ListItemsRemove(5);
        QCOMPARE(f.column(0), (QStringList{"first", "third", "fourth"}));
        f.list.ListItemsClear();
        QCOMPARE(f.list.ListItemsCount(), 0);
        QCOMPARE(deleted, (QList<QPair<int, QString>>{{1, "second"}, {2, "fourth"}, {1, "third"}, {0, "first"}}));
    }

    void a_header_click_raises_ColumnClick_and_leaves_the_order_to_the_screen() {
        Fixture f;
        f.fill({"b", "c", "a"});
        QSignalSpy clicks(&f.list, &clsListViewEX::ColumnClick);
        // A header click only reports the column index. The rows keep the order b, c, a until the
        // screen sorts them itself.
        QTest::mouseClick(f.list.view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, f.headerPoint(1));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 1);
        QCOMPARE(f.column(0), (QStringList{"b0", "c0", "a0"}));
    }

    void with_NoSortHeader_a_header_click_raises_nothing() {
        Fixture f;
        // NoSortHeader stops header clicks from raising ColumnClick, and the getter returns the
        // stored setting.
        f.list.NoSortHeader(true);
        f.fill({"b", "a"});
        QSignalSpy clicks(&f.list, &clsListViewEX::ColumnClick);
        QTest::mouseClick(f.list.view()->horizontalHeader()->viewport(), Qt::LeftButton, {}, f.headerPoint(0));
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(f.list.NoSortHeader(), true);
    }

    void header_clicks_sort_up_then_down_by_the_SortOrder_rule() {
        Fixture f;
        f.fill({"b", "c", "a"});
        // The handler mirrors a screen's toggle. SortOrder starts at 1, so the first click sorts
        // ascending (0) and stores 0, and the next sorts descending and stores 1. The third click,
        // on column 2, again finds 1 and sorts ascending.
        connect(&f.list, &clsListViewEX::ColumnClick, [&](int col) {
            if (f.list.SortOrder() == 1) {
                f.list.ListView_SortItem(col, 0, 0);
                f.list.SortOrder(0);
            } else {
                f.list.ListView_SortItem(col, 1, 0);
                f.list.SortOrder(1);
            }
        });
        QWidget* header = f.list.view()->horizontalHeader()->viewport();
        QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(1));
        QCOMPARE(f.column(1), (QStringList{"a1", "b1", "c1"}));
        QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(1));
        QCOMPARE(f.column(1), (QStringList{"c1", "b1", "a1"}));
        QCOMPARE(f.list.SortOrder(), 1);
        QTest::mouseClick(header, Qt::LeftButton, {}, f.headerPoint(2));
        QCOMPARE(f.column(2), (QStringList{"a2", "b2", "c2"}));
        // Every cell of a row moved with it.
        QCOMPARE(f.column(0), (QStringList{"a0", "b0", "c0"}));
    }

    void a_selected_row_stays_selected_through_a_sort() {
        Fixture f;
        f.list.SingleSel(true);
        f.fill({"b", "c", "a"});
        f.list.LV_SetIndex(1);  // "c"
        // The selection follows the row's data, not its position: "c" was row 1 and is row 2 after
        // the ascending sort.
        f.list.ListView_SortItem(0, 0, 0);
        QCOMPARE(f.list.ListItemsSelectIndex(), 2);
        QCOMPARE(f.list.ListItemsText(2, 0), QString("c0"));
    }

    void sorts_numbers_and_dates_with_empty_cells_after_the_others() {
        Fixture f;
        f.fill({"x", "y", "z", "w"});
        const QStringList numbers = {"1,200", "", "35", "-4"};
        const QStringList dates = {"2004/03/15 14:07:09", "2001/01/01 00:00:00", "", "2004/03/15"};
        for (int row = 0; row < 4; ++row) {
            f.list.ListView_SetItemText(row, 1, numbers[row]);
            f.list.ListView_SetItemText(row, 2, dates[row]);
        }
        // Sort type 1 compares numbers, reading "1,200" as 1200, so ascending gives -4, 35, 1,200.
        // Empty cells go last in both directions.
        f.list.ListView_SortItem(1, 0, 1);
        QCOMPARE(f.column(1), (QStringList{"-4", "35", "1,200", ""}));
        f.list.ListView_SortItem(1, 1, 1);
        QCOMPARE(f.column(1), (QStringList{"1,200", "35", "-4", ""}));
        // Sort type 2 compares dates. A date with no time, 2004/03/15, sorts before the same date
        // at 14:07:09.
        f.list.ListView_SortItem(2, 0, 2);
        QCOMPARE(f.column(2), (QStringList{"2001/01/01 00:00:00", "2004/03/15", "2004/03/15 14:07:09", ""}));
    }

    void fills_a_hundred_thousand_rows_with_redraw_suspended() {
        Fixture f;
        constexpr int kRows = 100000;
        // Redraw is suspended around the whole fill and auto-size, as a screen filling a large
        // result would do.
        f.list.AutoRedraw(false);
        f.list.ListItemsClear();
        f.list.ColumnHeaderAdd(-1, {}, 100, "番号", 1);
        f.list.ColumnHeaderAdd(-1, {}, 100, "名前", 0);
        for (int row = 0; row < kRows; ++row) {
            f.list.ListItemsAdd(f.list.ListItemsCount(), {}, QString::number(row));
            f.list.ListItemsAddSubItem(f.list.ListItemsCount() - 1, 1, "商品" + QString::number(row));
        }
        f.list.LV_SetIndex(0);
        f.list.ListView_AutoHeaderSize();
        f.list.AutoRedraw(true);
        QCOMPARE(f.list.ListItemsCount(), kRows);
        QCOMPARE(f.list.view()->model()->rowCount(), kRows);
        QCOMPARE(f.list.ListItemsText(kRows - 1, 1), QString("商品99999"));
        QCOMPARE(f.list.ListItemsSelectIndex(), 0);
        const QFontMetrics metrics(f.list.view()->font());
        QVERIFY(f.list.view()->columnWidth(0) >= metrics.horizontalAdvance("99999"));
        // A descending numeric sort puts 99999 first and moves the selected row, text "0", to the
        // last index.
        f.list.ListView_SortItem(0, 1, 1);
        QCOMPARE(f.list.ListItemsText(0, 0), QString::number(kRows - 1));
        QCOMPARE(f.list.ListItemsSelectIndex(), kRows - 1);
    }

    void fits_columns_to_header_and_widest_cell_and_extends_the_last_one() {
        Fixture f;
        f.fill({"a"});
        // Row 1 gets only two cells, and column 3 is added after the rows exist, so
        // ListView_AutoHeaderSize must size a column from its header text alone.
        f.list.ListItemsAdd(1, {}, "a much longer first column text");
        f.list.ListView_SetItemText(1, 1, "全角の長いセルの文字列です");
        f.list.ColumnHeaderAdd(-1, {}, 10, "a rather long header", 0);
        f.list.ListView_AutoHeaderSize();
        QTableView* view = f.list.view();
        const QFontMetrics metrics(view->font());
        QVERIFY(view->columnWidth(0) >= metrics.horizontalAdvance("a much longer first column text"));
        QVERIFY(view->columnWidth(1) >= metrics.horizontalAdvance("全角の長いセルの文字列です"));
        QVERIFY(view->columnWidth(3) >=
                QFontMetrics(view->horizontalHeader()->font()).horizontalAdvance("a rather long header"));
        int used = 0;
        for (int col = 0; col < 3; ++col) used += view->columnWidth(col);
        // Each column is at least as wide as its header and widest cell, and the columns together
        // reach at least the viewport width.
        QVERIFY(used + view->columnWidth(3) >= view->viewport()->width());
    }

    void the_fitted_last_column_keeps_reaching_the_right_edge_as_the_host_grows() {
        Fixture f;
        f.fill({"a", "b"});
        // At a 60-pixel host the fitted widths exceed the viewport, so the width recorded for
        // column 2 is its own fitted width.
        f.host->resize(60, 300);
        f.list.ListView_AutoHeaderSize();
        QTableView* view = f.list.view();
        const int fitted = view->columnWidth(2);
        auto used = [&] { return view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2); };
        f.host->resize(900, 300);
        // Widening the host stretches the last column until the columns fill the viewport.
        // Narrowing it back returns that column to its fitted width, not below. QTRY is used
        // because resizes are handled through later events.
        QTRY_COMPARE(used(), view->viewport()->width());
        QVERIFY(view->columnWidth(2) > fitted);
        f.host->resize(60, 300);
        QTRY_COMPARE(view->columnWidth(2), fitted);
    }

    void a_list_fitted_before_it_is_shown_reaches_the_right_edge_once_shown() {
        QWidget host;
        host.resize(500, 200);
        clsListViewEX list;
        list.TargetPictureBox(&host);
        list.Create();
        list.ColumnHeaderAdd(-1, {}, 60, "A", 0, -1);
        list.ColumnHeaderAdd(-1, {}, 60, "B", 0, -1);
        list.ListItemsAdd(0, {}, "x", -1, -1);
        list.ListView_AutoHeaderSize();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTableView* view = list.view();
        // Fitting done before the host is shown still takes effect once the viewport has its real
        // size.
        QTRY_COMPARE(view->columnWidth(0) + view->columnWidth(1), view->viewport()->width());
    }

    void scrolls_the_selected_row_to_the_top() {
        Fixture f;
        QStringList texts;
        for (int row = 0; row < 200; ++row) texts << QString::number(row);
        f.fill(texts);
        QVERIFY(QTest::qWaitForWindowExposed(f.host.get()));
        QCOMPARE(f.list.ItemTopIndex(), 0);
        f.list.LV_Scroll();  // row 0 is already at the top
        QCOMPARE(f.list.ItemTopIndex(), 0);
        // SingleSel makes each LV_SetIndex replace the selection. Otherwise row 0 would stay
        // selected and be the row scrolled to.
        f.list.SingleSel(true);
        f.list.LV_SetIndex(50);
        f.list.LV_Scroll();
        QCOMPARE(f.list.ItemTopIndex(), 50);
        // The last rows cannot reach the top; the list scrolls as far as it can.
        f.list.LV_SetIndex(199);
        f.list.LV_Scroll();
        // Row 199 cannot become the top row of a 200-row list, so LV_Scroll stops at the scroll
        // bar's maximum.
        QCOMPARE(f.list.view()->verticalScrollBar()->value(), f.list.view()->verticalScrollBar()->maximum());
    }

    void fills_its_host_and_follows_its_size() {
        Fixture f;
        // The view covers the whole host rectangle and follows the host's resizes. The font is
        // expected at a 12-pixel size.
        QCOMPARE(f.list.view()->geometry(), f.host->rect());
        f.host->resize(250, 120);
        QCOMPARE(f.list.view()->geometry(), f.host->rect());
        QCOMPARE(f.list.view()->font().pixelSize(), 12);
    }

    // Styles set before Create are stored and applied when the view is made. CheckBox makes the
    // items user-checkable, and GlidLine also takes effect at once after Create.
    void applies_styles_set_before_create() {
        QWidget host;
        clsListViewEX list;
        list.GlidLine(true);
        list.SingleSel(true);
        list.NoSortHeader(true);
        list.CheckBox(true);
        list.TargetPictureBox(&host);
        list.Create();
        QCOMPARE(list.view()->showGrid(), true);
        QCOMPARE(list.view()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list.view()->horizontalHeader()->sectionsClickable(), false);
        list.ColumnHeaderAdd(-1, {}, 50, "A", 0);
        list.ListItemsAdd(-1, {}, "row");
        QVERIFY(list.view()->model()->flags(list.view()->model()->index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        list.GlidLine(false);
        QCOMPARE(list.view()->showGrid(), false);
    }

    void reports_keys_as_virtual_key_codes() {
        Fixture f;
        f.fill({"a", "b"});
        QList<QPair<int, int>> downs;
        QList<QPair<int, int>> ups;
        QList<int> presses;
        int returns = 0;
        connect(&f.list, &clsListViewEX::KeyDown, [&](int code, int shift) { downs << qMakePair(code, shift); });
        connect(&f.list, &clsListViewEX::KeyUp, [&](int code, int shift) { ups << qMakePair(code, shift); });
        connect(&f.list, &clsListViewEX::KeyPress, [&](int ascii) { presses << ascii; });
        connect(&f.list, &clsListViewEX::ReturnKey, [&] {
            QCOMPARE(downs.size(), 1);  // KeyDown comes first
            ++returns;
        });
        QWidget* view = f.list.view();
        // Return gives code 13 and also ReturnKey after its KeyDown. Delete gives 46 and F5 gives
        // 116, and neither raises KeyPress. A gives 65 down and up, with KeyPress 'a'.
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F5, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_A);
        QCOMPARE(returns, 1);
        // Shift itself is a key too (16).
        QCOMPARE(downs, (QList<QPair<int, int>>{{13, 0}, {46, 0}, {16, 1}, {116, 1}, {65, 0}}));
        // For Shift+F5, the shift value is 1 while Shift is held. Shift is released last and
        // reports shift 0.
        QCOMPARE(ups, (QList<QPair<int, int>>{{13, 0}, {46, 0}, {116, 1}, {16, 0}, {65, 0}}));
        QCOMPARE(presses, (QList<int>{13, 'a'}));

        downs.clear();
        ups.clear();
        presses.clear();
        QTest::keyClick(view, Qt::Key_X, Qt::AltModifier);
        // The X of Alt+X never reaches the list; only Alt does.
        QCOMPARE(downs, (QList<QPair<int, int>>{{18, 4}, {18, 4}}));
        // Alt's code is 18 with shift value 4. Its final release reports 0.
        QCOMPARE(ups, (QList<QPair<int, int>>{{18, 4}, {18, 0}}));
        QCOMPARE(presses, QList<int>{});
    }

    void reports_mouse_buttons_in_twips_and_clicks_once_per_click() {
        Fixture f;
        f.fill({"a", "b", "c"});
        QList<QList<int>> downs;
        int clicks = 0, rightClicks = 0, doubleClicks = 0;
        connect(&f.list, &clsListViewEX::MouseDown, [&](int b, int s, int x, int y) {
            downs << QList<int>{b, s, x, y};
        });
        connect(&f.list, &clsListViewEX::Click, [&] { ++clicks; });
        connect(&f.list, &clsListViewEX::RightClick, [&] { ++rightClicks; });
        connect(&f.list, &clsListViewEX::DBClick, [&] { ++doubleClicks; });
        QWidget* viewport = f.list.view()->viewport();
        const QRect second = f.list.view()->visualRect(f.list.view()->model()->index(1, 0));
        const QPoint point = second.center();

        // A right click raises MouseDown with the values 2 and 2 and the point in twips, then
        // RightClick rather than Click.
        QTest::mouseClick(viewport, Qt::RightButton, {}, point);
        QCOMPARE(downs.size(), 1);
        QCOMPARE(downs[0], (QList<int>{2, 2, twips(f.list, point.x()), twips(f.list, point.y())}));
        QCOMPARE(rightClicks, 1);
        QCOMPARE(clicks, 0);
        // The row under a right click is selected before the screen's menu opens.
        QCOMPARE(f.list.ListItemsSelectIndex(), 1);

        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QCOMPARE(clicks, 1);
        // The double click raises DBClick once and adds no Click beyond the single click before
        // it.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
        QCOMPARE(doubleClicks, 1);
        // The release that ends a double click is no further click.
        QCOMPARE(clicks, 1);
    }

    // The list is created on a host that is then destroyed before it. Later calls return the same
    // failure values as before Create, and the calls with no result must simply return.
    void survives_its_host_going_first() {
        auto host = std::make_unique<QWidget>();
        clsListViewEX list;
        list.TargetPictureBox(host.get());
        list.Create();
        list.ColumnHeaderAdd(-1, {}, 50, "A", 0);
        host.reset();
        QCOMPARE(list.ListItemsAdd(-1, {}, "x"), -1);
        QCOMPARE(list.ColumnHeaderCount(), -1);
        QCOMPARE(list.ListItemsSelectIndex(), -1);
        list.LV_SetIndex(0);
        list.LV_Scroll();
        list.AutoRedraw(true);
    }
};

VELVANE_QTEST(tst_clsListViewEX)
#include "tst_clsListViewEX.moc"
