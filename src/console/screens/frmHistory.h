#pragma once
// The history picker: takes an earlier statement back into the SQL box, or
// deletes entries (they reach the file when the console closes).
#include "controls/clsTwips.h"
#include "ui_frmHistory.h"

#include <QDialog>
#include <array>

class frmHistory : public QDialog, private Ui::frmHistory {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* owner = nullptr);

    // Shows the picker modally; the chosen statement, or strSQL when nothing was chosen.
    static QString F_LoadForm(QWidget* owner, const QString& strSQL);

    // The steps before showing: the answer and the list.
    void S_Fill(const QString& strSQL);
    const QString& answer() const { return m_answer; }

private:
    void S_Select();
    void S_Delete();

    std::array<QPushButton*, 3> cmdExe{};
    QString m_answer;
    clsTwips m_twips;
};
