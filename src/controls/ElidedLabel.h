#pragma once
// A one-line label for names of any length: a text wider than the label ends
// in "…" instead of running under its neighbour or being cut, and the tool tip
// always holds the whole text. text() stays the whole text.
#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // Hides QLabel::setText so that the tool tip follows the text.
    void setText(const QString& text);
    // The text as painted: whole when it fits, else shortened with "…".
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
