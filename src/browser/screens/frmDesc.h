#pragma once
// The column information screen: the columns of the table or view read into
// the table model, and their addition to the column dictionary.
#include "controls/clsTwips.h"
#include "ui_frmDesc.h"

#include <QDialog>
#include <memory>

class QWidget;
class clsListViewEX;
struct DescRequest;

class frmDesc : public QDialog, private Ui::frmDesc {
    Q_OBJECT
public:
    explicit frmDesc(QWidget* parent = nullptr);
    ~frmDesc() override;

    // Lists the model's columns and shows the screen modally.
    void S_DispInfo();
    // The list alone, without showing the screen.
    void S_Load();
    void S_ToDic();

    clsListViewEX* listView() const { return m_lv.get(); }

private:
    std::unique_ptr<clsListViewEX> m_lv;
    clsTwips m_twips;
};

// Screen registry entry "frmDesc": the model has been read for request.object.
bool F_OpenDesc(const DescRequest& request);
