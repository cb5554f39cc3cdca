#pragma once
// "ユーザ作成画面": a database user for an existing login, or for a login
// created first.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ScreenRequest;

class frmCreateUSR : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateUSR(QWidget* parent = nullptr);

    // Fills the logins and the databases.
    void S_Load();
    void S_Create();
    // Fills the login list again and selects strLogin in it.
    void S_FillLogins(const QString& strLogin = QString());

    QGroupBox* fraLogin = nullptr;
    QRadioButton* oprUseLogin[2] = {};
    QComboBox* cboLogin = nullptr;
    QLineEdit* txtLoginName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QComboBox* cboDatabase = nullptr;
    QLineEdit* txtUserName = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdExit = nullptr;
};

// Screen registry entry "frmCreateUSR": hides request.parent while open.
bool F_OpenCreateUSR(const ScreenRequest& request);
