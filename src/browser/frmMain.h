#pragma once
// The object browser shown after a successful login.
#include <QMainWindow>

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Re-runs the kind change when intMode is the kind shown; otherwise nothing.
    void S_RefreshList(int intMode);

signals:
    // Emitted once the main screen has closed, saved its placement and
    // released the session connection; the login screen shows itself again.
    void unloaded();
};
