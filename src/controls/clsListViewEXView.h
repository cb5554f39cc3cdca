/*
 * Declares the list window and its signals. The mouse signals carry twips coordinates and the
 * 1/2/4 button and shift codes. The key signals carry virtual key codes. infoTip expects a slot to
 * write the tooltip text through its pointer.
 */
#pragma once
// The list window itself: a report-style table that turns Qt's mouse,
// keyboard and focus events into the notifications the screens handle.
#include <QTableView>

class clsListViewEXView final : public QTableView {
    Q_OBJECT
public:
    explicit clsListViewEXView(QWidget* parent);

signals:
    void click();
    void rightClick();
    void dbClick();
    void returnKey();
    void focusIn();
    void focusOut();
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void keyDown(int keyCode, int shift);
    void keyPress(int keyAscii);
    void keyUp(int keyCode, int shift);
    void notifyKeyDown(int keyCode);
    // The row is a model row; leaving the text empty means no tooltip.
    void infoTip(int row, QString* text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int twips(int pixels) const;
    // Set by a left double click and cleared by the next press or release, so one release is not
    // taken as a click.
    bool afterDoubleClick_ = false;
};
