#pragma once
// The rename dialog of the main screen: shows the old name and asks for the new.
#include "basics/modIdentifiers.h"
#include "controls/clsTwips.h"
#include "ui_frmRename.h"

#include <QDialog>
#include <QString>
#include <array>

// "変更" with an empty or blank new name.
inline const QString kEmptyNameMessage = QStringLiteral("オブジェクト名を入力して下さい！");

class frmRename : public QDialog, private Ui::frmRename {
    Q_OBJECT
public:
    explicit frmRename(QWidget* parent = nullptr);

    // Shows the dialog modally; the new name, or "" when cancelled.
    QString F_ShowForm(const ObjectName& object);

    // F_ShowForm's steps before and after the modal loop, for callers that
    // drive the dialog themselves.
    void S_Prepare(const ObjectName& object);
    QString result() const { return m_result; }

private:
    void S_Change();

    std::array<QPushButton*, 2> cmdExe{};
    QString m_result;
    clsTwips m_twips;
};

// Registers the dialog as "frmRename" with the screen registry.
void S_RegisterRenameScreen();
