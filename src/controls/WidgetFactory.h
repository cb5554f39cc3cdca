#pragma once
// The controls every screen builds, made one way: named (tests and the
// settings find them by name), with their tool tip, and never the default
// button of a dialog by accident.
#include <QString>

class QAction;
class QCheckBox;
class QIcon;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;

QPushButton* F_NewButton(QWidget* parent, const QString& strName, const QString& strCaption, const QString& strTip);
// A button showing only a picture; it takes the focus by tab, not by a click.
QPushButton* F_NewPictureButton(QWidget* parent, const QString& strName, const QIcon& icon, const QString& strTip);
QLineEdit* F_NewTextBox(QWidget* parent, const QString& strName, const QString& strTip);
QCheckBox* F_NewCheckBox(QWidget* parent, const QString& strName, const QString& strCaption, const QString& strTip);
QAction* F_NewMenuEntry(QMenu* menu, const QString& strName, const QString& strCaption);
// A hidden 0-100 bar of fixed size with a solid blue chunk, shown while work runs.
QProgressBar* F_NewProgressBar(QWidget* parent, int intWidth, int intHeight);
