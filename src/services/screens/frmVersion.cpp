/*
 * Shows the version box, with the build's version text and an OK button that accepts. paintEvent
 * fills the background with two-pixel horizontal bands whose blue comes from F_BandBlue.
 */
#include "services/screens/frmVersion.h"

#include "basics/modCommon.h"

#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kBandHeight = 2;
}  // namespace

int F_BandBlue(int intBand, int intBands) {
    if (intBands <= 1) return 255;
    // For 50 bands, band 0 gives 100, band 25 gives 100 + 3875/49 = 179, and band 49 gives 255. A
    // single band gives 255.
    return 100 + (155 * intBand) / (intBands - 1);
}

frmVersion::frmVersion(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    lblVersion->setText(QStringLiteral("Version ") + QStringLiteral(VELVANE_VERSION));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVersion::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Rounds up, so a height of 101 gives 51 bands and the last band runs past the bottom edge.
    const int bands = (height() + kBandHeight - 1) / kBandHeight;
    for (int band = 0; band < bands; ++band)
        painter.fillRect(0, band * kBandHeight, width(), kBandHeight, QColor(0, 0, F_BandBlue(band, bands)));
}
