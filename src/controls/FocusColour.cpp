/*
 * Colours an input field's background on focus through an event filter that is a child of the
 * field and is deleted with it.
 */
#include "controls/FocusColour.h"

#include <QEvent>
#include <QWidget>

namespace {

class FocusPainter : public QObject {
public:
    FocusPainter(QWidget* field, const QColor& colour) : QObject(field), m_colour(colour) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto* field = static_cast<QWidget*>(watched);
            QPalette palette = field->palette();
            palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? m_colour : QColor(Qt::white));
            field->setPalette(palette);
        }
        // Returning false lets the field still receive and handle the focus event itself.
        return false;
    }

private:
    QColor m_colour;
};

}  // namespace

void S_ColourOnFocus(QWidget* field, const QColor& colour) {
    field->installEventFilter(new FocusPainter(field, colour));
}
