#pragma once
// "ファイルからデータをインポート": adds the lines of a comma- or tab-separated
// file to the table the table model describes.
#include "basics/modIdentifiers.h"
#include "ui_frmImport.h"

#include <QDialog>

struct ImportRequest;

class frmImport : public QDialog, private Ui::frmImport {
    Q_OBJECT
public:
    explicit frmImport(QWidget* parent = nullptr);

    // The table model must already describe the table.
    void S_Init(const ObjectName& table);
    // S_Init without showing the dialog.
    void S_Load(const ObjectName& table);
    bool isImporting() const { return m_importing; }

protected:
    void reject() override;

private:
    void cmdImport_Click();
    void setImporting(bool blnImporting);
    void showProgress(int intDone, int intTotal, const QString& strStep);
    void importFile(const QString& strPath);

    QRadioButton* optSep[2] = {};
    ObjectName m_strTable;
    bool m_importing = false;
};

// Screen registry entry "frmImport": request.object is owner.name.
bool F_OpenImport(const ImportRequest& request);
