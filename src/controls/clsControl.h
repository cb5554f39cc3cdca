#pragma once
// Spin buttons for text boxes. Each pair is known by a non-zero handle.
#include <QPointer>

#include <map>
#include <memory>

class QLineEdit;
class QWidget;
class clsControlUpDown;

class clsControl {
public:
    clsControl() = default;
    ~clsControl();
    clsControl(const clsControl&) = delete;
    clsControl& operator=(const clsControl&) = delete;

    // Attaches spin buttons to the text box, stepping its whole number within
    // lngMin..lngMax with wrap-around, starting at lngDefault. The handle, or
    // 0 on failure (with the standard error box when blnDispErr is True).
    long F_UpDownCreate(QWidget* frmHwnd, QLineEdit* txtHwnd, long lngMax, long lngMin, long lngDefault,
                        bool blnDispErr);
    // Removes the spin buttons; nothing for 0 or an unknown handle.
    void S_UpDownDestroy(long lngUpDown);

    clsControlUpDown* upDown(long lngUpDown) const;

private:
    std::map<long, QPointer<clsControlUpDown>> upDowns_;
    long nextHandle_ = 1;
};

extern std::unique_ptr<clsControl> gclsControl;
