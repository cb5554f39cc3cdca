#pragma once
// The help texts that ship beside the program: "Readme_S.txt", "Help_S.txt"
// and "History_S.txt", opened from the login and main screens.
#include <QString>

class QWidget;

// Opens the text in the viewer of the dialog seam, or says which file is
// missing.
void S_ShowHelpText(QWidget* parent, const QString& strFileName);
