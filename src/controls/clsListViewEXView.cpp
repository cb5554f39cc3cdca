/*
 * Turns a read-only, row-selecting QTableView's Qt events into the list's notification signals.
 * Mouse positions are converted to twips with the widget's logical horizontal DPI. Key codes and
 * shift states come from the clsListViewEXKeys helpers. Each override calls the QTableView handler
 * so selection and scrolling still work, except for Enter and Alt combinations, which the list
 * consumes or hands on.
 */
#include "controls/clsListViewEXView.h"

#include "controls/clsListViewEXKeys.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

// Sorting, editing and the grid are switched off because the model and the screens manage them.
// Mouse tracking is on so mouseMove fires without a button held.
clsListViewEXView::clsListViewEXView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setSortingEnabled(false);
    setMouseTracking(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
}

int clsListViewEXView::twips(int pixels) const { return F_LvTwips(pixels, logicalDpiX()); }

// A new press clears the double-click flag, so only the release that directly follows a double
// click is swallowed.
void clsListViewEXView::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    QTableView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseDown(F_LvMouseButton(event->button()), F_LvMouseShift(event->buttons(), event->modifiers()),
                   twips(pos.x()), twips(pos.y()));
}

void clsListViewEXView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMove(F_LvMouseShift(event->buttons(), event->modifiers()), twips(pos.x()), twips(pos.y()));
}

// Qt delivers a double click as press, release, double-click, release. The first release emits
// click, and the flag set by the double click swallows the second. Buttons other than left and
// right give only mouseUp.
void clsListViewEXView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseUp(F_LvMouseButton(event->button()), F_LvMouseShift(event->buttons(), event->modifiers()), twips(pos.x()),
                 twips(pos.y()));
    // The release that ends a double click is not another click.
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit click();
    else if (event->button() == Qt::RightButton)
        emit rightClick();
}

void clsListViewEXView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    afterDoubleClick_ = true;
    emit dbClick();
}

// With Alt held, the list reports only Alt itself (18) as a down and up pair, then ignores the
// event so it reaches the parent's shortcuts. Enter is accepted here and never reaches QTableView.
// keyPress carries the first UTF-16 unit of the typed text.
void clsListViewEXView::keyPressEvent(QKeyEvent* event) {
    const int shift = F_LvKeyShift(event->modifiers());
    if (event->key() != Qt::Key_Alt && event->modifiers().testFlag(Qt::AltModifier)) {
        // Alt combinations belong to the window's shortcuts; the list only
        // sees the Alt key itself.
        emit keyDown(18, shift);
        emit keyUp(18, shift);
        event->ignore();
        return;
    }
    const int keyCode = F_LvVirtualKey(event->key(), event->modifiers());
    emit keyDown(keyCode, shift);
    emit notifyKeyDown(keyCode);
    const QString text = event->text();
    if (!text.isEmpty()) emit keyPress(text.at(0).unicode());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnKey();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Auto-repeat releases and Alt combinations give no keyUp; the press handler already sent the Alt
// pair.
void clsListViewEXView::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    if (event->isAutoRepeat()) return;
    if (event->key() != Qt::Key_Alt && event->modifiers().testFlag(Qt::AltModifier)) return;
    emit keyUp(F_LvVirtualKey(event->key(), event->modifiers()), F_LvKeyShift(event->modifiers()));
}

void clsListViewEXView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit focusIn();
}

void clsListViewEXView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    emit focusOut();
}

// Connected slots can fill the tip through the pointer for the hovered row. Nothing filled, or a
// point outside any cell, hides the tip. Returning true keeps the table's own tooltip handling out
// of it.
bool clsListViewEXView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        QString tip;
        if (index.isValid()) emit infoTip(index.row(), &tip);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QTableView::viewportEvent(event);
}
