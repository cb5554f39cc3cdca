#pragma once
// "ビュー作成画面": page 1 names the view and picks its tables and views (with
// aliases); page 2 edits the proposed SELECT text.
#include "schema/modCreateVW.h"
#include "ui_frmCreateVW.h"

#include <QDialog>

struct ScreenRequest;

class frmCreateVW : public QDialog, private Ui::frmCreateVW {
    Q_OBJECT
public:
    explicit frmCreateVW(QWidget* parent = nullptr);

    // Page 1 with the default owner's tables and views.
    void S_Load();
    void S_UncheckAll();
    void S_SetAlias();
    void S_Next();
    void S_Back();
    void S_Clear();
    void S_Create();
    void S_ShowSQL();
    // Puts strText in front of the selected text of the SELECT box.
    void S_Paste(const QString& strText);
    int F_Page() const;

signals:
    void viewCreated();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setPage(int intPage);
    // The checked objects, from the lines' data (never from their text).
    QList<ViewSource> checkedSources() const;
    QString statement();

    QPushButton* cmdEditTable[2] = {};
    QPushButton* cmdMoveV[2] = {};
    QPushButton* cmdCreate[2] = {};
    QAction* mnuEdit = nullptr;
    QStackedWidget* m_pages = nullptr;
    bool m_activated = false;
};

// Screen registry entry "frmCreateVW": hides request.parent while open and
// refreshes its view list after a creation.
bool F_OpenCreateVW(const ScreenRequest& request);
