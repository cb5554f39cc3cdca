#pragma once
// Window-level helpers for forms.
#include <QString>

class QWidget;

class clsForm {
public:
    // intMode 0 keeps the window above all others, 1 returns it to the normal
    // order; the window is shown with its place and size unchanged. Non-zero
    // on success; other modes change nothing and give 0.
    int F_SetFormTop(QWidget* lngHwnd, int intMode) const;
    // True when a top-level screen with that object name exists.
    bool F_CheckDispForm(const QString& strFormName) const;
};
