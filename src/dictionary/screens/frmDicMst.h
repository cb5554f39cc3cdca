#pragma once
// The column dictionary editor.
#include "dictionary/screens/modDicList.h"
#include "ui_frmDicMst.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

class QToolButton;
class clsListViewEX;
struct ScreenRequest;

class frmDicMst : public QMainWindow, private Ui::frmDicMst {
    Q_OBJECT
public:
    explicit frmDicMst(QWidget* parent = nullptr);
    ~frmDicMst() override;

    // Fills the list from the dictionary file and selects the first row.
    void S_Load();
    bool F_IsChanged() const { return m_blnChanged; }
    clsListViewEX* listView() const { return m_lv.get(); }

    // Saves the list into the file; false after a failure (already shown).
    bool F_Save();
    void S_EditRow();
    void S_DeleteRow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolButton* cmdSave;
    std::array<QToolButton*, 2> cmdEdit{};
    std::unique_ptr<clsListViewEX> m_lv;
    clsColumnSort m_sort;
    bool m_blnChanged = false;
    QPointer<QWidget> m_owner;

    friend bool F_OpenDicMst(const ScreenRequest& request);
};

// Screen registry entry "frmDicMst": the asking screen is hidden by its
// caller and shown again when the editor closes.
bool F_OpenDicMst(const ScreenRequest& request);
