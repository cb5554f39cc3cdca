#pragma once
// The column dialog: one column definition line in, the edited line out.
#include "ui_frmColumn.h"

#include <QDialog>
#include <array>
#include <memory>

class clsControl;
struct ColumnRequest;

class frmColumn : public QDialog, private Ui::frmColumn {
    Q_OBJECT
public:
    explicit frmColumn(QWidget* parent = nullptr);
    ~frmColumn() override;

    // Shows the dialog modally; the registered line, or strAttr unchanged
    // after cancel or close. blnUpdateDic is always False from its callers.
    QString F_ShowForm(const QString& strAttr, bool blnUpdateDic);

    // The steps of F_ShowForm around the modal loop, for headless use.
    void S_Prepare(const QString& strAttr);
    QString answer() const { return m_answer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void S_SelectType(int intType);
    void S_Register();

    std::array<QLabel*, 7> lblSub{};

    std::unique_ptr<clsControl> m_upDowns;
    long m_lenUpDown = 0;
    long m_ketaUpDown = 0;
    int m_lenWidth = 0;
    QString m_answer;
};

// Screen registry entry "frmColumn": extra "attr" is the line to edit; the
// answer goes to *answer.
bool F_OpenColumn(const ColumnRequest& request);
