#pragma once
// The column dictionary picker.
#include "dictionary/screens/modDicList.h"
#include "ui_frmDicList.h"

#include <QDialog>
#include <memory>

class clsListViewEX;
struct DicListRequest;

class frmDicList : public QDialog, private Ui::frmDicList {
    Q_OBJECT
public:
    explicit frmDicList(QWidget* parent = nullptr);
    ~frmDicList() override;

    // Shows the picker modally: the chosen row's six fields joined by TAB, or "".
    QString F_ShowForm();
    // Fills the list without showing it, for headless use.
    void S_Load();
    void S_Choose();
    QString answer() const { return m_answer; }
    clsListViewEX* listView() const { return m_lv.get(); }

private:
    std::unique_ptr<clsListViewEX> m_lv;
    clsColumnSort m_sort;
    QString m_answer;
};

// Screen registry entry "frmDicList": the chosen line goes to *answer.
bool F_OpenDicList(const DicListRequest& request);
