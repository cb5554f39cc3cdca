/*
 * Opens a file read through clsText in a free-standing, read-only, wrapping window sized for about
 * 90 columns by 40 lines, and returns without waiting for the window to close.
 */
#include "controls/TextViewer.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

namespace {
constexpr int kColumns = 90;
constexpr int kLines = 40;
}  // namespace

bool F_ShowTextViewer(QWidget* parent, const QString& strPath) {
    const Outcome<QString> read = clsText().F_GetTextB(strPath, true);
    if (!read) return false;
    QString text = read.value();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    auto* viewer = new QPlainTextEdit(parent);
    // Qt::Window makes the viewer a top-level window even when it has a parent, and
    // WA_DeleteOnClose frees it on close, since nothing keeps the pointer.
    viewer->setWindowFlag(Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setObjectName(QStringLiteral("TextViewer"));
    viewer->setWindowTitle(QFileInfo(strPath).fileName() + QStringLiteral(" - ") + gstrTitle);
    viewer->setReadOnly(true);
    viewer->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The font families are tried in order, ending with the system fixed font's own family.
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("ＭＳ ゴシック"), font.family()});
    viewer->setFont(font);
    viewer->setPlainText(text);

    const QFontMetrics metrics(font);
    QSize size(metrics.horizontalAdvance(QLatin1Char('M')) * kColumns + 40, metrics.lineSpacing() * kLines + 20);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // With 'M' 8 px wide and 16 px lines the size is 760 x 660, cut to nine tenths of the
        // screen's free area and centred on it; without a screen, only the size is set.
        size = size.boundedTo(area.size() * 9 / 10);
        viewer->resize(size);
        viewer->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        viewer->resize(size);
    }
    viewer->show();
    return true;
}
