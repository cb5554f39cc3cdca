#pragma once
// A pair of spin buttons inside the right edge of a text box, stepping the
// whole number in it between two ends and wrapping from one end to the other.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// The next number after current one step up (or down) in lngMin..lngMax,
// wrapping past either end. Up moves towards lngMax even when it is the smaller end.
long F_UpDownStep(long current, long lngMin, long lngMax, bool up);

class clsControlUpDown final : public QWidget {
    Q_OBJECT
public:
    clsControlUpDown(QLineEdit* buddy, long lngMax, long lngMin, long lngDefault);
    ~clsControlUpDown() override;

    void stepUp() { step(true); }
    void stepDown() { step(false); }
    long position() const { return position_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool up);
    void place();
    void showPosition();

    QPointer<QLineEdit> buddy_;
    QToolButton* up_;
    QToolButton* down_;
    long min_;
    long max_;
    long position_;
};
