#pragma once
// The program's own text viewer: one read-only window per file, decoded from
// code page 932 as every text file of the program. The desktop's editors
// would guess the encoding and show the Japanese help texts garbled.
#include <QString>

class QWidget;

// Opens the window and returns at once; false when the file cannot be read.
bool F_ShowTextViewer(QWidget* parent, const QString& strPath);
