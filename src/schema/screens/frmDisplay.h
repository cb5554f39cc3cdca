#pragma once
// The "SQL文" window: shows a statement read-only and saves the whole of it.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct DisplayRequest;

class frmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget* parent = nullptr);

    // Keeps strText for saving, takes strTitle as caption when not empty,
    // and shows the text modally (a very long one only in part).
    void S_Display(const QString& strText, const QString& strTitle);
    // S_Display without showing the window.
    void S_Load(const QString& strText, const QString& strTitle);

    QPlainTextEdit* txtSQL = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void cmdSave_Click();

    QString m_strText;
};

// Screen registry entry kScreenDisplay: the statement and its caption.
bool F_OpenDisplay(const DisplayRequest& request);
