/*
 * Creates the standard controls with their object name and tool tip set in one place; each is
 * parented to the given widget, and menu entries belong to their menu.
 */
#include "controls/WidgetFactory.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

QPushButton* F_NewButton(QWidget* parent, const QString& strName, const QString& strCaption, const QString& strTip) {
    auto* button = new QPushButton(strCaption, parent);
    button->setObjectName(strName);
    button->setToolTip(strTip);
    // With autoDefault off, gaining focus inside a QDialog does not make the button the one Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

QPushButton* F_NewPictureButton(QWidget* parent, const QString& strName, const QIcon& icon, const QString& strTip) {
    // Built on F_NewButton, so it gets the same name, tip and autoDefault setting, with an empty
    // caption.
    QPushButton* button = F_NewButton(parent, strName, QString(), strTip);
    button->setIcon(icon);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLineEdit* F_NewTextBox(QWidget* parent, const QString& strName, const QString& strTip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(strName);
    box->setToolTip(strTip);
    return box;
}

QCheckBox* F_NewCheckBox(QWidget* parent, const QString& strName, const QString& strCaption, const QString& strTip) {
    auto* box = new QCheckBox(strCaption, parent);
    box->setObjectName(strName);
    box->setToolTip(strTip);
    return box;
}

QAction* F_NewMenuEntry(QMenu* menu, const QString& strName, const QString& strCaption) {
    QAction* action = menu->addAction(strCaption);
    action->setObjectName(strName);
    return action;
}

QProgressBar* F_NewProgressBar(QWidget* parent, int intWidth, int intHeight) {
    auto* bar = new QProgressBar(parent);
    bar->setFixedSize(intWidth, intHeight);
    // Values run from 0 to 100, so callers report progress in percent.
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:white;} QProgressBar::chunk{background:#0000FF;}"));
    bar->hide();
    return bar;
}
