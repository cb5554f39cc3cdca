#pragma once
// The program's multi-column report list. A screen gives it a host widget
// (the picture box), creates it, adds columns and fills it row by row; the
// list fills the host and follows its size. Rows and columns are 0-based.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;
class clsListViewEXModel;
class clsListViewEXView;

class clsListViewEX : public QObject {
    Q_OBJECT
public:
    explicit clsListViewEX(QObject* parent = nullptr);
    ~clsListViewEX() override;
    clsListViewEX(const clsListViewEX&) = delete;
    clsListViewEX& operator=(const clsListViewEX&) = delete;

    // The host; set before Create.
    void TargetPictureBox(QWidget* host);
    QWidget* TargetPictureBox() const { return host_; }
    // Creates the list inside the host (again, if it exists); false without a host.
    bool Create();

    // Number of columns; -1 while there is no list.
    int ColumnHeaderCount() const;
    // Inserts a row at Index (-1 appends) with column 0 = Text; Key and the
    // icons are accepted for the callers' sake. Returns the row or -1.
    int ListItemsAdd(int Index, const QString& Key, const QString& Text, int SmallIcon = -1, int Icon = -1);
    void ListItemsAddSubItem(int Index, int SubIndex, const QString& Text);
    void ListItemsRemove(int row);
    void ListItemsClear();
    int ListItemsCount() const;
    // The first selected row, -1 when none.
    int ListItemsSelectIndex() const;
    // The whole cell text; "" for a cell that does not exist.
    QString ListItemsText(int row, int SubIndex) const;
    // A value kept with the row (the list item's Tag); it follows the row when sorted.
    QVariant ListItemsTag(int row) const;
    void ListItemsSetTag(int row, const QVariant& value);
    void ListView_AutoHeaderSize();
    // SortKey 0 ascending, else descending; SortType 0 text, 1 number, 2 date.
    void ListView_SortItem(int ColumnIndex, int SortKey, int SortType);
    void ListView_SetItemText(int row, int ColumnIndex, const QString& text);
    void LV_SetFocus();
    void LV_SetIndex(int row);
    // The first visible row; -1 while there is no list.
    int ItemTopIndex() const;
    // Inserts a column at Index (-1 appends); TextAlign 0 left, 1 right, 2 centre.
    // Returns the column or -1.
    int ColumnHeaderAdd(int Index, const QString& Key, int Width, const QString& Text, int TextAlign = 0,
                        int Icon = -1);
    void ColumnHeaderClear();
    // Scrolls until the selected row is the first visible one.
    void LV_Scroll();

    bool GlidLine() const { return glidLine_; }
    void GlidLine(bool value);
    bool FullRowSelect() const { return fullRowSelect_; }
    void FullRowSelect(bool value);
    bool SingleSel() const { return singleSel_; }
    void SingleSel(bool value);
    bool ShowSelAlways() const { return showSelAlways_; }
    void ShowSelAlways(bool value);
    bool NoSortHeader() const { return noSortHeader_; }
    void NoSortHeader(bool value);
    bool CheckBox() const { return checkBox_; }
    void CheckBox(bool value);
    // False suspends painting and per-row notifications during bulk changes.
    void AutoRedraw(bool value);
    // 0 large icons, 1 report, 2 small icons, 3 list; only report is drawn.
    int ViewStyle() const { return viewStyle_; }
    void ViewStyle(int value) { viewStyle_ = value; }
    int SortOrder() const { return sortOrder_; }
    void SortOrder(int value) { sortOrder_ = value; }

    // The list window, for screens that place or style it and for tests.
    clsListViewEXView* view() const;

signals:
    void Click();
    void RightClick();
    void DBClick();
    void ReturnKey();
    void SetFocus();
    void KillFocus();
    // Button 1 left, 2 right, 4 middle; Shift the mouse-key flags; X, Y in twips.
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseMove(int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    // KeyCode a virtual key code; Shift 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void ColumnClick(int ColumnIndex);
    void DeleteItem(int row);
    void ItemAdd(int row);
    // A non-empty text set by the receiver becomes the row's tool tip.
    void NotifyInfoTip(int row, QString* text);
    void NotifyKeyDown(int KeyCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void destroyList();
    void applyStyles();
    void applySelectionPalette();
    // Makes pending bulk changes known to the view before it is asked about rows.
    void settle() const;
    // After a fit, the last column keeps reaching the right edge as the list grows.
    void extendLastColumn();

    QPointer<QWidget> host_;
    QPointer<clsListViewEXView> view_;
    QPointer<clsListViewEXModel> model_;
    bool glidLine_ = false;
    bool fullRowSelect_ = false;
    bool singleSel_ = false;
    bool showSelAlways_ = false;
    bool noSortHeader_ = false;
    bool checkBox_ = false;
    bool redrawSuspended_ = false;
    int viewStyle_ = 1;
    int sortOrder_ = 1;
    int lastColumnFit_ = -1;  // fitted width of the last column; -1 before a fit
};
