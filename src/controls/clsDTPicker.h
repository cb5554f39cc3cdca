#pragma once
// Date and time entry filling a host widget. Style: 0 long date, 1 short
// date (both with a drop-down calendar), 2 long date, 3 short date, 4 time
// (spin buttons). The style takes effect at Create.
#include <QDateTime>
#include <QPointer>

class QDateTimeEdit;
class QWidget;

class clsDTPicker {
public:
    clsDTPicker();
    ~clsDTPicker();
    clsDTPicker(const clsDTPicker&) = delete;
    clsDTPicker& operator=(const clsDTPicker&) = delete;

    // Removes the host's frame and makes it one text line plus 8 pixels high.
    void PictureBox(QWidget* host);
    QWidget* PictureBox() const { return host_; }
    void Style(int value) { style_ = value; }
    int Style() const { return style_; }
    // (Re)creates the picker in the host; false without a host.
    bool Create();
    void Value(const QDateTime& value);
    // Whole seconds.
    QDateTime Value() const;

    QDateTimeEdit* editor() const;

private:
    QPointer<QWidget> host_;
    QPointer<QDateTimeEdit> editor_;
    int style_ = 0;
    QDateTime value_;
};

// The display format of a picker style in the given locale.
QString F_DTPickerFormat(int style, const QLocale& locale);
