#pragma once
// A one-part status bar at the bottom of a form. On a main window it is the
// window's own status bar; on another form it joins a vertical layout or,
// without one, is placed at the bottom by S_ReSizeStatusBar.
#include <QPointer>
#include <QString>

class QLabel;
class QStatusBar;
class QWidget;

class clsStatusBar {
public:
    // Once per instance: a second call, or a call without a form, returns False.
    bool F_CreateStatusBar(QWidget* lngFormHwnd, bool blnSizeChg);
    void S_SetTextStatusBar(const QString& strText);
    // Moves the bar back to the bottom of the form (called from the form's resize).
    void S_ReSizeStatusBar(QWidget* lngFormHwnd);

    QStatusBar* bar() const;

private:
    QPointer<QStatusBar> bar_;
    QPointer<QLabel> text_;
    bool created_ = false;
    bool placed_ = false;  // positioned by hand rather than by a layout or main window
};
