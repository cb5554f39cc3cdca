#pragma once
// The SQL input assistant: a small window on top of the others that pastes
// object and column names into a text box of another screen.
#include "controls/clsTwips.h"
#include "ui_frmTextCopy.h"

#include <QPointer>
#include <QWidget>
#include <array>

class frmTextCopy : public QWidget, private Ui::frmTextCopy {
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

    std::array<QPushButton*, 2> cmdPaste{};
    QPointer<QObject> m_target;
    clsTwips m_twips;
    bool m_filling = false;
};
