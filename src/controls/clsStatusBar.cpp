/*
 * Creates a status bar holding one stretching label and attaches it to a form. A main window takes
 * it as its own status bar, and a form with a vertical box layout gets it as the last item. On any
 * other form, placed_ is set and the bar is positioned by hand at the bottom of the form's
 * contents rect, both at creation and from each resize. Text goes to the label.
 */
#include "controls/clsStatusBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

bool clsStatusBar::F_CreateStatusBar(QWidget* lngFormHwnd, bool blnSizeChg) {
    if (created_ || !lngFormHwnd) return false;
    auto* bar = new QStatusBar(lngFormHwnd);
    bar->setSizeGripEnabled(blnSizeChg);
    // A permanent label rather than showMessage: menu status tips would wipe a message.
    auto* text = new QLabel(bar);
    // Japanese text takes a taller line than an empty label measures.
    const QLabel sample(QStringLiteral("漢字"));
    text->setMinimumHeight(sample.sizeHint().height());
    bar->addWidget(text, 1);
    if (auto* window = qobject_cast<QMainWindow*>(lngFormHwnd)) {
        window->setStatusBar(bar);
    } else if (auto* layout = qobject_cast<QVBoxLayout*>(lngFormHwnd->layout())) {
        layout->addWidget(bar);
    } else {
        placed_ = true;
    }
    bar_ = bar;
    text_ = text;
    created_ = true;
    if (placed_) S_ReSizeStatusBar(lngFormHwnd);
    bar->show();
    return true;
}

void clsStatusBar::S_SetTextStatusBar(const QString& strText) {
    if (text_) text_->setText(strText);
}

void clsStatusBar::S_ReSizeStatusBar(QWidget* lngFormHwnd) {
    if (!bar_ || !placed_ || !lngFormHwnd || bar_->parentWidget() != lngFormHwnd) return;
    const QRect client = lngFormHwnd->contentsRect();
    const int height = bar_->sizeHint().height();
    bar_->setGeometry(client.left(), client.bottom() + 1 - height, client.width(), height);
    bar_->raise();
}

QStatusBar* clsStatusBar::bar() const { return bar_; }
