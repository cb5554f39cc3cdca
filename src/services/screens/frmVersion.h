#pragma once
// The version box of the login screen's help menu.
#include "ui_frmVersion.h"

#include <QDialog>

// Blue component of two-pixel band intBand out of intBands: 100 at the top
// rising to 255 at the bottom.
int F_BandBlue(int intBand, int intBands);

class frmVersion : public QDialog, private Ui::frmVersion {
    Q_OBJECT
public:
    explicit frmVersion(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
