#pragma once
// Record editor: one row of the searched table as a column of fields, and
// the insert, update or delete built from them.
#include "basics/modIdentifiers.h"
#include "controls/clsTwips.h"
#include "data/modMaster_S.h"
#include "ui_frmMasterB.h"

#include <QMainWindow>
#include <QVariant>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class MasterListSink;
class clsStatusBar;

class frmMasterB : public QMainWindow, private Ui::frmMasterB {
    Q_OBJECT
public:
    // Builds one row of controls per column of the loaded table model.
    frmMasterB(QWidget* searchScreen, MasterListSink* sink);
    ~frmMasterB() override;

    // intMode 0 new, 1 new from the row, 2 update, 3 delete, 4 view only.
    // values: the row's values as the list read them; without them the row
    // is found by its cell texts.
    void S_ShowForm(const ObjectName& table, int intMode, const QString& strData, bool blnCanNotUse,
                    const QVariantList& values = {});
    void S_Execute();
    void S_Clear();
    void S_Return();

    int F_Mode() const { return m_mode; }
    QString F_LastStatement() const { return m_lastSQL; }
    QString F_RecordQuery() const { return m_recordSQL; }
    QString F_UpdateCondition() const { return m_updateCondition; }
    std::vector<FieldValue> F_Fields() const;
    const std::vector<bool>& F_Edited() const { return m_edited; }
    void S_Scroll(int intValue);

    clsStatusBar* statusBar() const { return m_status.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void S_BuildRows();
    void S_PlaceRows();
    bool F_LoadRow(const QString& strData, const QVariantList& values);
    void S_ShowText(int i, const QString& strText);
    void S_ShowWhy(const QString& strHint);
    void S_SetNull(int i, bool blnNull);
    void S_NullClicked(int i, bool blnChecked);
    void S_TextChanged(int i);
    bool F_KeyPress(int i, class QKeyEvent* event);
    void S_FieldLeft(int i);
    void S_FocusField(int i);
    bool F_RowVisible(int i) const;

    // One row per column of the table, made at run time.
    std::vector<QLabel*> lblField;
    std::vector<QPushButton*> chkNull;
    std::vector<QLineEdit*> txtField;
    std::array<QLabel*, 2> lblHint{};
    MasterListSink* m_sink;
    std::vector<typColumn> m_cols;
    std::vector<QVariant> m_loaded;
    std::vector<bool> m_edited;
    std::unique_ptr<clsStatusBar> m_status;
    ObjectName m_table;
    QString m_recordSQL;
    QString m_updateCondition;
    QString m_lastSQL;
    QString m_why;  // why the focused field's value was refused, shown in place of its hint
    int m_mode = 0;
    bool m_canNotUse = false;
    bool m_firstActivated = false;
    bool m_loadFailed = false;
    bool m_checking = false;
    clsTwips m_twips;
};
