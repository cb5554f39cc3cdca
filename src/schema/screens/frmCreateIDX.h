#pragma once
// "インデックス作成": names an index, picks the object and ticks its key columns.
#include "ui_frmCreateIDX.h"

#include <QDialog>

struct ScreenRequest;

class frmCreateIDX : public QDialog, private Ui::frmCreateIDX {
    Q_OBJECT
public:
    explicit frmCreateIDX(QWidget* parent = nullptr);

    // Fills the owners, which loads the objects and their columns.
    void S_Load();
    // The statement of the present choices; "" after a message refused them.
    QString F_BuildSQL();
    void S_Create();
    void S_ShowSQL();
    void S_ToggleDirection();

signals:
    void indexCreated();

private:
    void loadObjects();
    void loadColumns();

    QPushButton* cmdCreate[2] = {};
};

// Screen registry entry "frmCreateIDX": hides request.parent while open and
// refreshes its index list after a creation.
bool F_OpenCreateIDX(const ScreenRequest& request);
