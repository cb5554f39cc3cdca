#pragma once
// The progress bar of the output screens. The range and value are kept here;
// the bar shows them on a 16-bit scale as the platform control does, scaled
// rather than cut when the range does not fit in 16 bits.
#include <QPointer>

class QProgressBar;
class QWidget;

class clsPrgBar {
public:
    clsPrgBar() = default;
    ~clsPrgBar();
    clsPrgBar(const clsPrgBar&) = delete;
    clsPrgBar& operator=(const clsPrgBar&) = delete;

    void SetParentObject(QWidget* Frm);
    // Pixel geometry inside the parent; nothing (False) until the parent is set.
    bool Create(int Left, int Top, int Width, int Height, bool blnSmooth, bool blnBarVector);
    // A maximum of 0 or less is ignored; the minimum changes only while the
    // old minimum is below the maximum.
    void SetRange(long lMaxValue, long lMinValue);
    // Clamped to the range and shown.
    void Value(long lngNewValue);
    long Value() const { return value_; }
    // Colours as RGB numbers (red in the low byte).
    void SetBackColor(long lngBackColor);
    void SetBarColor(long lngBarColor);
    void Destroy();

    long Min() const { return min_; }
    long Max() const { return max_; }
    QProgressBar* bar() const;

private:
    void applyRange();
    void applyColours();

    QPointer<QWidget> parent_;
    QPointer<QProgressBar> bar_;
    long min_ = 0;
    long max_ = 100;
    long value_ = 0;
    long backColor_ = -1;
    long barColor_ = -1;
    bool smooth_ = true;
    bool vertical_ = false;
};

// The position of value on the bar's scale for the range min..max: the values
// themselves when the range fits in 0..65535, else a proportional place on it.
struct PrgBarScale {
    int min;
    int max;
    int value;
};
PrgBarScale F_PrgBarScale(long min, long max, long value);
