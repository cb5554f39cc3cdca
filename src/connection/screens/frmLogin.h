#pragma once
// The login screen: the start-up screen, the 30 connection profiles and the
// connect. Closing it ends the program.
#include "connection/screens/frmLogin_Profile.h"
#include "ui_frmLogin.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

class QMenu;
class QRadioButton;
struct StartUpSettings;

class frmLogin : public QMainWindow, private Ui::frmLogin {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    // The start-up; false when the program is to end (the message was shown).
    bool F_Load(StartUpSettings settings);

    void S_MoveUp();
    void S_MoveDown();
    void S_Copy();
    void S_Paste();
    void S_Delete();
    void S_Save();
    void S_Connect();
    // The main screen of the session, while one is open.
    QWidget* mainScreen() const;

signals:
    // The login screen has unloaded: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void S_BuildMenus();
    void S_Prepare();
    void S_Place();
    void S_FillList(int intRow);
    void S_SelectRow(int intRow);
    void S_ApplyMode();
    void S_MainUnloaded();
    typLoginFields F_Fields() const;
    QLineEdit* F_FieldBox(LoginField field) const;
    QStringList F_PassesInUse(int intExcept) const;

    std::array<QRadioButton*, 2> optMode{};
    QMenu* mnuPopup;

    std::optional<typProfile> m_copy;
    QPointer<QWidget> m_main;
    bool m_blnStarted = false;
};
