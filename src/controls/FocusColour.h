#pragma once
// Input fields that change their background while they have the focus.
#include <QColor>

class QWidget;

// The field turns colour on focus and white when it loses it.
void S_ColourOnFocus(QWidget* field, const QColor& colour = QColor(255, 255, 0));
