#pragma once
// Operations on multi-selection list boxes that the list widget lacks.
// With blnDispErr True a failure also shows the standard error box.
#include <QString>

#include <memory>

class QListWidget;

class clsListBoxEX {
public:
    // Number of selected entries; -1 on failure.
    int F_LB_GetSelectedNum(QListWidget* lstHwnd, bool blnDispErr) const;
    // intMode True selects every entry, False clears the selection.
    // Non-zero on success, 0 on failure (also when a single-selection list is asked to select all).
    int F_LB_AllSelect(QListWidget* lstHwnd, int intMode, bool blnDispErr) const;
    // True when an entry equals strText ignoring case.
    bool F_LB_TextExists(QListWidget* lstHwnd, const QString& strText, bool blnDispErr) const;
};

extern std::unique_ptr<clsListBoxEX> gclsListBoxEX;
