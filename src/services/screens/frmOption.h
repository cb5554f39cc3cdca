#pragma once
// The options screen: the four option flags, the four option folders and
// the encoding of the files written for the user.
#include "basics/TextEncoding.h"
#include "ui_frmOption.h"

#include <QDialog>
#include <array>

struct typOption {
    bool blnNoMsg = false;
    bool blnComma = false;
    bool blnTrace = false;
    bool blnSavePos = false;
    std::array<QString, 4> strPath;  // A to D
    TextEncoding encoding;
};

// Index of the first path that is empty or names no folder, with the warning
// to show; -1 when all four are usable.
int F_CheckOptionPaths(const std::array<QString, 4>& strPath, QString& strMessage);
// Sets the option globals and writes the [Option] keys in their fixed order,
// FILE_ENCODING last; each path gets a trailing "/".
void S_SaveOption(typOption option);

class frmOption : public QDialog, private Ui::frmOption {
    Q_OBJECT
public:
    explicit frmOption(QWidget* parent = nullptr);

private:
    void S_GetFolder(int intIndex);
    void S_Set();

    std::array<QLineEdit*, 4> txtPath{};
    std::array<QPushButton*, 4> cmdGetFolder{};
    std::array<QPushButton*, 2> cmdSet{};
};
