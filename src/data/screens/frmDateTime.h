#pragma once
// The date-time helper that F6 opens on a date-time field of the record editor.
#include "ui_frmDateTime.h"

#include <QDialog>
#include <array>

class clsDTPicker;

class frmDateTime : public QDialog, private Ui::frmDateTime {
    Q_OBJECT
public:
    explicit frmDateTime(QWidget* parent = nullptr);
    ~frmDateTime() override;

    // Shows the helper modally and returns the new text for the field.
    QString F_InputDateTime(const QString& strDateTime);

    // The steps of F_InputDateTime without the modal loop, for tests.
    void S_Prepare(const QString& strDateTime);
    QString F_Result() const { return m_result; }

    clsDTPicker* datePicker() const { return m_date.get(); }
    clsDTPicker* timePicker() const { return m_time.get(); }

private:
    void S_Apply();

    std::array<QCheckBox*, 2> chkUse{};
    std::array<QPushButton*, 2> cmdExe{};
    std::unique_ptr<clsDTPicker> m_date;
    std::unique_ptr<clsDTPicker> m_time;
    QString m_result;
};
