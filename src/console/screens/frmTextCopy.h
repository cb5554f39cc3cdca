#pragma once
// The SQL input assistant: a small window on top of the others that pastes
// object and column names into a text box of another screen.
#include "controls/clsTwips.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class frmTextCopy : public QWidget {
    Q_OBJECT
public:
    explicit frmTextCopy(QWidget* owner = nullptr);

    // Remembers the target (a QPlainTextEdit, QTextEdit or QLineEdit), fills
    // the owners and kinds, and shows the window on top.
    void S_ShowForm(QObject* txtRef);

    // The kinds of the kind list, in order.
    static const QStringList& F_KindItems();
    // What is shown and pasted for a line of the kind's list filler.
    static QString F_ObjectText(int intKind, const QString& strLine);
    // The target's selection replaced by strName followed by the selection itself.
    static void S_PasteInto(QObject* target, const QString& strName);

private:
    void S_RefreshObjects();
    void S_RefreshColumns();
    void S_KindChanged();
    QString F_Owner() const;
    bool F_HasColumns() const;

    std::array<QLabel*, 4> lblColumn{};
    QComboBox* cboUser;
    QComboBox* cboKind;
    QComboBox* cboObject;
    QComboBox* cboColumn;
    std::array<QPushButton*, 2> cmdPaste{};
    QCheckBox* chkSysTBL;
    QPushButton* cmdExit;
    QPointer<QObject> m_target;
    clsTwips m_twips;
    bool m_filling = false;
};
