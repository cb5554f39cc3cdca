/*
 * A small modal tool dialog for editing a date-time text. It has a date picker and a time picker,
 * and each has a check box that decides whether that part goes into the result. S_Prepare loads
 * the pickers from the given text, falling back to the current moment. S_Apply writes the checked
 * parts back into m_result, and F_InputDateTime runs the two around the modal loop.
 */
#include "data/screens/frmDateTime.h"

#include "basics/clsString.h"
#include "controls/clsDTPicker.h"
#include "data/modMaster_S.h"

#include <QCheckBox>
#include <QPushButton>

frmDateTime::frmDateTime(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      m_date(std::make_unique<clsDTPicker>()),
      m_time(std::make_unique<clsDTPicker>()) {
    setupUi(this);
    chkUse = {chkUse0, chkUse1};
    cmdExe = {cmdExe0, cmdExe1};

    m_date->PictureBox(picDate);
    m_date->Style(0);
    m_date->Create();
    m_time->PictureBox(picTime);
    m_time->Style(4);
    m_time->Create();

    connect(cmdExe[0], &QPushButton::clicked, this, &frmDateTime::S_Apply);
    connect(cmdExe[1], &QPushButton::clicked, this, &QDialog::reject);
    S_Prepare(QString());
}

frmDateTime::~frmDateTime() = default;

// Both boxes start checked on each call. If the text does not parse, both pickers stay at the
// current moment and m_result keeps the trimmed input, so cancelling returns the field unchanged.
void frmDateTime::S_Prepare(const QString& strDateTime) {
    m_result = trimSpaces(strDateTime);
    chkUse[0]->setChecked(true);
    chkUse[1]->setChecked(true);
    const QDateTime now = QDateTime::currentDateTime();
    m_date->Value(now);
    m_time->Value(now);
    const auto read = F_ParseDateTime(m_result);
    if (!read) return;
    // A parsed value without a date part leaves the date picker at today.
    if (read->hasDate) m_date->Value(QDateTime(read->date, QTime(0, 0)));
    m_time->Value(QDateTime(now.date(), read->time));
}

void frmDateTime::S_Apply() {
    const QString date = m_date->Value().date().toString(QStringLiteral("yyyy/MM/dd"));
    const QString time = m_time->Value().time().toString(QStringLiteral("HH:mm:ss"));
    const bool useDate = chkUse[0]->isChecked();
    const bool useTime = chkUse[1]->isChecked();
    // With both boxes checked the result has the form yyyy/MM/dd HH:mm:ss with one space between
    // the parts. With neither checked it is an empty string.
    if (useDate && useTime)
        m_result = date + QLatin1Char(' ') + time;
    else if (useDate)
        m_result = date;
    else if (useTime)
        m_result = time;
    else
        m_result.clear();
    accept();
}

QString frmDateTime::F_InputDateTime(const QString& strDateTime) {
    S_Prepare(strDateTime);
    exec();
    return m_result;
}
