/*
 * Builds a date/time editor inside a host widget and keeps the picker's value in whole seconds,
 * whether or not an editor exists yet. PictureBox sets the host, and Create replaces any editor
 * with a new one formatted by F_DTPickerFormat for the current style. Value reads from the live
 * editor when there is one and from the stored value otherwise.
 */
#include "controls/clsDTPicker.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Drops milliseconds by rebuilding the time from its hour, minute and second; the date is left as
// it was.
QDateTime wholeSeconds(const QDateTime& value) {
    QDateTime result = value;
    result.setTime(QTime(value.time().hour(), value.time().minute(), value.time().second()));
    return result;
}

// Locale date formats may carry a time zone or weekday the picker cannot edit sensibly.
QString withoutZone(QString format) {
    // Removes each run of t letters together with the spaces around it, then trims the ends, so
    // "yyyy/MM/dd t" becomes "yyyy/MM/dd".
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return format.replace(zone, QString()).trimmed();
}

}  // namespace

// Styles 0 and 2 share the long date format, while 1, 3 and any unknown style use the short one;
// only style 4 shows a time, as 24-hour hours, minutes and seconds.
QString F_DTPickerFormat(int style, const QLocale& locale) {
    switch (style) {
        case 0:
        case 2:
            return withoutZone(locale.dateFormat(QLocale::LongFormat));
        case 1:
        case 3:
            return withoutZone(locale.dateFormat(QLocale::ShortFormat));
        case 4:
            return QStringLiteral("HH:mm:ss");
        default:
            return withoutZone(locale.dateFormat(QLocale::ShortFormat));
    }
}

clsDTPicker::clsDTPicker() : value_(wholeSeconds(QDateTime::currentDateTime())) {}

// The editor is a child of the host, so deleting it here removes it even while the host lives on;
// if the host has already destroyed it, the QPointer is null and this does nothing.
clsDTPicker::~clsDTPicker() { delete editor_.data(); }

void clsDTPicker::PictureBox(QWidget* host) {
    host_ = host;
    // A null host is still stored, which makes a later Create return false.
    if (!host) return;
    if (auto* frame = qobject_cast<QFrame*>(host)) frame->setFrameShape(QFrame::NoFrame);
    host->setFixedHeight(QFontMetrics(host->font()).height() + 8);
}

bool clsDTPicker::Create() {
    if (!host_) return false;
    // The current editor value is read back before the old editor is deleted, so a re-create keeps
    // what the user entered.
    if (editor_) value_ = Value();
    delete editor_.data();
    auto* layout = qobject_cast<QHBoxLayout*>(host_->layout());
    // A new horizontal layout is made only when the host has none; a host with some other layout
    // gets the editor placed over its contents rect instead.
    if (!layout && !host_->layout()) {
        layout = new QHBoxLayout(host_);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* editor = new QDateTimeEdit(host_);
    editor->setDisplayFormat(F_DTPickerFormat(style_, QLocale::system()));
    // Only styles 0 and 1 get the drop-down calendar.
    editor->setCalendarPopup(style_ == 0 || style_ == 1);
    editor->setDateTime(value_);
    if (layout)
        layout->addWidget(editor);
    else
        editor->setGeometry(host_->contentsRect());
    host_->setFocusProxy(editor);
    editor->show();
    editor_ = editor;
    return true;
}

void clsDTPicker::Value(const QDateTime& value) {
    value_ = wholeSeconds(value);
    if (editor_) editor_->setDateTime(value_);
}

QDateTime clsDTPicker::Value() const { return editor_ ? wholeSeconds(editor_->dateTime()) : value_; }

QDateTimeEdit* clsDTPicker::editor() const { return editor_; }
