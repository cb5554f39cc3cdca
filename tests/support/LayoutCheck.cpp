/*
 * Checks a laid-out window for visible layout faults and can save a picture of it.
 * F_LayoutProblems walks the visible child widgets from the root down. It reports each control
 * narrower or lower than its caption needs, each one that reaches outside the root's rectangle,
 * and each pair of siblings whose geometries intersect. The result is a list of readable messages,
 * empty when nothing is wrong. Recursion stops at compound controls, so the inner parts of a combo
 * box or spin box are never checked.
 */
#include "support/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

QString nameOf(const QWidget* widget) {
    // Messages name a widget by its object name, or else by its text property, or else by its
    // class name.
    if (!widget->objectName().isEmpty()) return widget->objectName();
    const QString text = widget->property("text").toString();
    return text.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : text;
}

// The size a control needs to show its caption whole; an empty size for
// controls without one.
QSize need(const QWidget* widget) {
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        // Push buttons ask for a generous minimum; what matters is their caption.
        QString caption = button->text();
        // The & only marks a shortcut and is not drawn, so it must not add to the width.
        caption.remove(QLatin1Char('&'));
        if (caption.isEmpty()) return button->icon().isNull() ? QSize() : button->iconSize();
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // For example, a 40 px caption beside a 16 px icon needs 40 + 20 + 8 = 68 px of width, and
        // the font height plus 4 of height.
        return {button->fontMetrics().horizontalAdvance(caption) + iconWidth + 8, button->fontMetrics().height() + 4};
    }
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
        qobject_cast<const QComboBox*>(widget))
        return widget->minimumSizeHint();
    return {};
}

// Controls whose children are their own parts rather than further controls.
bool isCompound(const QWidget* widget) {
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractButton*>(widget);
}

void check(QWidget* root, QWidget* parent, QStringList& problems) {
    QList<QWidget*> shown;
    for (QWidget* widget : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden widgets, separate windows and menus are skipped, and only the widgets kept here
        // take part in the overlap test.
        if (!widget->isVisible() || widget->isWindow() || qobject_cast<QMenu*>(widget)) continue;
        shown << widget;
        const QSize size = need(widget);
        if (widget->width() < size.width() || widget->height() < size.height())
            problems << QStringLiteral("%1 is cut: %2x%3 < %4x%5")
                            .arg(nameOf(widget))
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(size.width())
                            .arg(size.height());
        // Mapping to the root's coordinates catches a grandchild that fits inside its parent's
        // size but still lies outside the window.
        const QRect inRoot(widget->mapTo(root, QPoint(0, 0)), widget->size());
        if (!root->rect().contains(inRoot)) problems << nameOf(widget) + QStringLiteral(" leaves the window");
        if (!isCompound(widget)) check(root, widget, problems);
    }
    // Only siblings are compared, each pair once, because their geometries share the parent's
    // coordinates.
    for (qsizetype a = 0; a < shown.size(); ++a)
        for (qsizetype b = a + 1; b < shown.size(); ++b)
            if (shown[a]->geometry().intersects(shown[b]->geometry()))
                problems << nameOf(shown[a]) + QStringLiteral(" overlaps ") + nameOf(shown[b]);
}

}  // namespace

QStringList F_LayoutProblems(QWidget* root) {
    QStringList problems;
    check(root, root, problems);
    return problems;
}

void S_SaveShot(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("VELVANE_SHOT_DIR");
    // Nothing is saved unless VELVANE_SHOT_DIR is set and non-empty; the file is written as
    // <dir>/<name>.png.
    if (!dir.isEmpty()) window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
