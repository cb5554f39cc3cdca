#include "services/screens/frmVersion.h"

#include "basics/modCommon.h"
#include "controls/WidgetFactory.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kBandHeight = 2;

QLabel* makeLine(QWidget* parent, const char* name, const QString& text, int intPointSize, bool blnBold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPointSize(intPointSize);
    font.setBold(blnBold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}
}  // namespace

int F_BandBlue(int intBand, int intBands) {
    if (intBands <= 1) return 255;
    return 100 + (155 * intBand) / (intBands - 1);
}

frmVersion::frmVersion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setModal(true);
    setFixedSize(360, 210);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 14);
    layout->addWidget(makeLine(this, "lblProduct", QStringLiteral("Velvane"), 22, true));
    layout->addWidget(makeLine(this, "lblFor", QStringLiteral("for SQL Server, MSDE"), 12, true));
    layout->addWidget(
        makeLine(this, "lblVersion", QStringLiteral("Version ") + QStringLiteral(VELVANE_VERSION), 10, false));
    layout->addStretch();
    QPushButton* ok = F_NewButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QString());
    ok->setDefault(true);
    ok->setFixedWidth(96);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void frmVersion::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int bands = (height() + kBandHeight - 1) / kBandHeight;
    for (int band = 0; band < bands; ++band)
        painter.fillRect(0, band * kBandHeight, width(), kBandHeight, QColor(0, 0, F_BandBlue(band, bands)));
}
