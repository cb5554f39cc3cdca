/*
 * Paints the label's text shortened with an ellipsis to fit its width, while setText keeps the
 * tool tip equal to the whole text; shownText and paintEvent share one width calculation.
 */
#include "controls/ElidedLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) { setText(text); }

void ElidedLabel::setText(const QString& text) {
    QLabel::setText(text);
    setToolTip(text);
}

QString ElidedLabel::shownText() const {
    // The room is the contents width less the margin on both sides and any positive indent; a
    // negative indent counts as zero.
    const int room = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
    return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

QSize ElidedLabel::minimumSizeHint() const {
    // Any width down to the ellipsis is enough: the rest goes to the tool tip.
    const QSize whole = QLabel::minimumSizeHint();
    const QMargins frame = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // A 300 px text with a 10 px ellipsis and no margins asks for only 10 px of width; the height
    // stays the whole text's.
    return QSize(std::min(whole.width(), ellipsis + frame.left() + frame.right() + 2 * margin()), whole.height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
