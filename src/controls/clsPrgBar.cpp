/*
 * Keeps a progress bar's range, value and colours in this object and pushes them to a QProgressBar
 * created under a parent widget. Setters store first and then apply, so values set before Create
 * are shown once the bar exists. F_PrgBarScale maps any long range onto the bar's 0..65535 integer
 * scale. The colours and the block look of a non-smooth bar are applied as a style sheet.
 */
#include "controls/clsPrgBar.h"

#include <QProgressBar>
#include <QWidget>

namespace {

constexpr long kScaleTop = 65535;

// Builds a #rrggbb name with red from the low byte, so 0x0000FF gives "#ff0000".
QString colourName(long rgb) {
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// Anything outside plain RGB (the platform's "default colour" included) means the style's own colour.
bool isColour(long rgb) { return rgb >= 0 && rgb <= 0xFFFFFF; }

}  // namespace

// A range inside 0..65535 passes through unchanged. An empty or inverted range shows an empty bar.
// Otherwise the value is placed by its share of the range, rounded: min 0, max 100000 and value
// 50000 give share 0.5, and 0.5 * 65535 + 0.5 truncates to 32768.
PrgBarScale F_PrgBarScale(long min, long max, long value) {
    if (min >= 0 && max <= kScaleTop && min <= max) return {int(min), int(max), int(value)};
    if (max <= min) return {0, kScaleTop, 0};
    const double share = double(value - min) / double(max - min);
    return {0, int(kScaleTop), int(share * kScaleTop + 0.5)};
}

clsPrgBar::~clsPrgBar() { Destroy(); }

void clsPrgBar::SetParentObject(QWidget* Frm) { parent_ = Frm; }

// Any earlier bar is destroyed first. The stored range, value and colours are applied before the
// bar is shown.
bool clsPrgBar::Create(int Left, int Top, int Width, int Height, bool blnSmooth, bool blnBarVector) {
    if (!parent_) return false;
    Destroy();
    auto* bar = new QProgressBar(parent_);
    bar->setTextVisible(false);
    bar->setOrientation(blnBarVector ? Qt::Vertical : Qt::Horizontal);
    bar->setGeometry(Left, Top, Width, Height);
    bar_ = bar;
    smooth_ = blnSmooth;
    vertical_ = blnBarVector;
    applyRange();
    applyColours();
    bar->show();
    return true;
}

void clsPrgBar::SetRange(long lMaxValue, long lMinValue) {
    if (lMaxValue > 0) max_ = lMaxValue;
    if (min_ < max_) min_ = lMinValue;
    applyRange();
}

void clsPrgBar::Value(long lngNewValue) {
    if (lngNewValue < min_) lngNewValue = min_;
    if (lngNewValue > max_) lngNewValue = max_;
    value_ = lngNewValue;
    applyRange();
}

void clsPrgBar::applyRange() {
    if (!bar_) return;
    const PrgBarScale scale = F_PrgBarScale(min_, max_, value_);
    bar_->setRange(scale.min, scale.max);
    bar_->setValue(scale.value);
}

void clsPrgBar::SetBackColor(long lngBackColor) {
    backColor_ = lngBackColor;
    applyColours();
}

void clsPrgBar::SetBarColor(long lngBarColor) {
    barColor_ = lngBarColor;
    applyColours();
}

// A sheet with no rules is still set, so a colour that is no longer plain RGB drops back to the
// style's default. A non-smooth bar draws 8-pixel chunks with margins, sized by height when
// vertical.
void clsPrgBar::applyColours() {
    if (!bar_) return;
    QString sheet;
    if (isColour(backColor_))
        sheet += QStringLiteral("QProgressBar { background-color: %1; }").arg(colourName(backColor_));
    if (isColour(barColor_) || !smooth_) {
        sheet += QStringLiteral("QProgressBar::chunk {");
        if (isColour(barColor_)) sheet += QStringLiteral(" background-color: %1;").arg(colourName(barColor_));
        // Block-style bar when not continuous.
        if (!smooth_)
            sheet +=
                vertical_ ? QStringLiteral(" height: 8px; margin: 1px;") : QStringLiteral(" width: 8px; margin: 1px;");
        sheet += QStringLiteral(" }");
    }
    bar_->setStyleSheet(sheet);
}

// QPointer becomes null if the parent already deleted the bar, and deleting null does nothing.
void clsPrgBar::Destroy() { delete bar_.data(); }

QProgressBar* clsPrgBar::bar() const { return bar_; }
