#pragma once
// "ユーザ作成画面": a database user for an existing login, or for a login
// created first.
#include "ui_frmCreateUSR.h"

#include <QDialog>

struct ScreenRequest;

class frmCreateUSR : public QDialog, private Ui::frmCreateUSR {
    Q_OBJECT
public:
    explicit frmCreateUSR(QWidget* parent = nullptr);

    // Fills the logins and the databases.
    void S_Load();
    void S_Create();
    // Fills the login list again and selects strLogin in it.
    void S_FillLogins(const QString& strLogin = QString());

private:
    QRadioButton* oprUseLogin[2] = {};
};

// Screen registry entry "frmCreateUSR": hides request.parent while open.
bool F_OpenCreateUSR(const ScreenRequest& request);
