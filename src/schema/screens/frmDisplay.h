#pragma once
// The "SQL文" window: shows a statement read-only and saves the whole of it.
#include "ui_frmDisplay.h"

#include <QDialog>

struct DisplayRequest;

class frmDisplay : public QDialog, private Ui::frmDisplay {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget* parent = nullptr);

    // Keeps strText for saving, takes strTitle as caption when not empty,
    // and shows the text modally (a very long one only in part).
    void S_Display(const QString& strText, const QString& strTitle);
    // S_Display without showing the window.
    void S_Load(const QString& strText, const QString& strTitle);

private:
    void cmdSave_Click();

    QString m_strText;
};

// Screen registry entry kScreenDisplay: the statement and its caption.
bool F_OpenDisplay(const DisplayRequest& request);
