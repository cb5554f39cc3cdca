/*
 * A window for typing or loading SQL, running it off the interface thread through SqlRun, and
 * showing the outcome as text. S_Run classifies the statement, stores it in m_strRunSQL and locks
 * the controls through S_SetRunning. SqlRun's finished signal brings S_RunEnded, which unlocks
 * them, shows the result or error, keeps a query's rows in m_result for saving, and adds
 * successful statements to the shared history. closeEvent cancels and waits for a run, saves the
 * placement and the history, closes the assistant and shows the owner again, with m_closed keeping
 * this to once.
 */
#include "console/screens/frmExeSQL.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "console/modExeSQL.h"
#include "console/modExeSQL_Run.h"
#include "console/modHistory.h"
#include "console/modTextConvert.h"
#include "controls/DialogSeam.h"
#include "controls/clsFile.h"
#include "controls/clsForm.h"
#include "services/modExeSQL_S.h"
#include "services/modPlacement.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "services/screens/modPlacementWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <cmath>

namespace {

// Design client area and the outer size the resize rules count from, in twips.
constexpr int kClientWidth = 10905;
constexpr int kClientHeight = 6645;
// The frame adds 10995 - 10905 = 90 twips of width and 7050 - 6645 = 405 twips of height to the
// client area.
constexpr int kFrameWidth = 10995 - kClientWidth;
constexpr int kFrameHeight = 7050 - kClientHeight;

QFont gothic() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    return font;
}

// The boxes hold LF; the console's texts are CR LF.
QString toCrLf(const QString& strBox) {
    QString text = strBox;
    // Each LF becomes CR LF, so a LF b gives a CR LF b.
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

frmExeSQL::frmExeSQL(QWidget* owner) : QWidget(nullptr, Qt::Window), m_owner(owner), m_run(new SqlRun(this)) {
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    S_BuildControls();
    setMinimumSize(m_twips.px(kClientWidth), m_twips.px(kClientHeight));
    resize(m_twips.px(kClientWidth), m_twips.px(kClientHeight));
    connect(m_run, &SqlRun::finished, this, &frmExeSQL::S_RunEnded);
    if (gblnSavePos)
        S_LoadWindowPlacement(this, kPlaceExeSQL);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    S_Layout();
}

frmExeSQL::~frmExeSQL() = default;

void frmExeSQL::S_BuildControls() {
    // A list of fallbacks, which a .ui font cannot name; the lists come from the logic.
    cboSQL->setFont(gothic());
    cboSQL->addItems(F_SQLExampleItems());
    cboText->setFont(gothic());
    cboText->addItems(F_TextEditItems());
    txtSQL->setFont(gothic());
    txtResult->setFont(gothic());
    QPalette grey = txtResult->palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    txtResult->setPalette(grey);
    // Index order matters: the handlers below, S_SetRunning and S_Layout refer to buttons by
    // position, with cmdExe[6] as the close button.
    cmdExe = {cmdExe0, cmdExe1, cmdExe2, cmdExe3, cmdExe4, cmdExe5, cmdExe6, cmdExe7};
    // Shown only while a statement runs.
    cmdCancel->hide();

    connect(cboSQL, &QComboBox::activated, this, [this](int i) { S_InsertTemplate(i); });
    connect(cboText, &QComboBox::activated, this, [this](int i) { S_ConvertSelection(i); });
    connect(cmdAssist, &QPushButton::clicked, this, [this] { S_ShowAssist(); });
    connect(cmdExe[0], &QPushButton::clicked, this, [this] { S_OpenFile(); });
    connect(cmdExe[1], &QPushButton::clicked, txtSQL, &QPlainTextEdit::clear);
    connect(cmdExe[2], &QPushButton::clicked, this, [this] { S_Run(); });
    // Clears both the shown text and the kept result, so the save buttons then report that there
    // is nothing to save.
    connect(cmdExe[3], &QPushButton::clicked, this, [this] {
        m_result = SqlQueryResult();
        txtResult->clear();
    });
    connect(cmdExe[4], &QPushButton::clicked, this, [this] { S_SaveResult(false); });
    connect(cmdExe[5], &QPushButton::clicked, this, [this] { S_SaveResult(true); });
    connect(cmdExe[6], &QPushButton::clicked, this, &QWidget::close);
    // 終了 is the cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, cmdExe[6], &QPushButton::click);
    connect(cmdExe[7], &QPushButton::clicked, this, [this] { S_ShowHistory(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cmdCancel->setEnabled(false);
        m_run->S_Cancel();
    });
}

void frmExeSQL::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    S_Layout();
}

// Places in twips as designed; the statement box takes a third of any extra
// height and the result box the rest.
void frmExeSQL::S_Layout() {
    // Sizes are turned back into outer twips and held at the design size or more, so dW and dH are
    // never negative.
    const int W = std::max(10995, m_twips.twips(width()) + kFrameWidth);
    const int H = std::max(7050, m_twips.twips(height()) + kFrameHeight);
    const int dW = W - 10995;
    const int dH = H - 7050;
    auto place = [this](QWidget* w, int l, int t, int width, int height) {
        w->setGeometry(m_twips.px(l), m_twips.px(t), m_twips.px(width), m_twips.px(height));
    };
    place(lblSub2, 60, 120, 1200, 255);
    place(cboSQL, 1320, 60, 9495, 300);
    place(cmdAssist, 1320, 420, 9495, 300);
    place(lblSub1, 60, 780, 1200, 255);
    place(chkColumn, 1320, 780, 6000, 255);
    place(cboText, 7440, 780, 3375, 300);
    // Example with the window 600 twips taller: dH / 3 = 200, so the statement box is 1515 + 200 -
    // 100 = 1615 high, the result box is 2835 + 400 - 100 = 3135, and the lower buttons sit at
    // 6180 + 600 - 100 = 6680. Integer division can leave the two shares a twip or two short of
    // dH.
    place(txtSQL, 60, 1080, 10755 + dW, 1515 + dH / 3 - 100);
    const int upper = 2700 + dH / 3 - 100;
    place(cmdExe[0], 1920, upper, 2235, 375);
    place(cmdExe[1], 4140, upper, 2235, 375);
    place(cmdExe[7], 6360, upper, 2235, 375);
    place(cmdExe[2], 8580, upper, 2235, 375);
    // Same place as cmdExe[2]; S_SetRunning shows only one of the two at a time.
    place(cmdCancel, 8580, upper, 2235, 375);
    place(lblSub0, 60, 3000 + dH / 3 - 100, 1200, 255);
    place(txtResult, 60, 3240 + dH / 3 - 100, 10755 + dW, 2835 + dH * 2 / 3 - 100);
    const int lower = 6180 + dH - 100;
    place(cmdExe[3], 1920, lower, 2235, 375);
    place(cmdExe[4], 4140, lower, 2235, 375);
    place(cmdExe[5], 6360, lower, 2235, 375);
    place(cmdExe[6], 8580, lower, 2235, 375);
}

QString frmExeSQL::F_StatementText() const { return toCrLf(txtSQL->toPlainText()); }

void frmExeSQL::S_InsertTemplate(int intIndex) {
    const QString strTemplate = F_SQLTemplate(intIndex);
    if (strTemplate.isEmpty()) return;
    QTextCursor cursor = txtSQL->textCursor();
    // QTextCursor returns paragraph breaks as U+2029; they become LF before the text is reused.
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    // The selection is replaced by the template followed by what was selected, so the selected
    // text ends up after the template.
    cursor.insertText(F_EditorText(strTemplate) + selected);
    txtSQL->setTextCursor(cursor);
}

void frmExeSQL::S_ConvertSelection(int intIndex) {
    QTextCursor cursor = txtSQL->textCursor();
    // Index 0 of the list is not a conversion, since TextConvert starts at 1.
    if (intIndex <= 0 || !cursor.hasSelection()) return;
    const int start = cursor.selectionStart();
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const QString converted = F_ConvertText(selected, TextConvert(intIndex));
    cursor.insertText(converted);
    // The converted text is selected again from its start by its own length, which can differ from
    // the original: ｶﾞ, two characters, becomes one with Wide.
    cursor.setPosition(start);
    cursor.setPosition(start + int(converted.size()), QTextCursor::KeepAnchor);
    txtSQL->setTextCursor(cursor);
}

void frmExeSQL::S_ShowResult(const QString& strText) { txtResult->setPlainText(F_EditorText(strText)); }

void frmExeSQL::S_Run() {
    if (m_run->F_IsRunning()) return;
    // The previous result is cleared before anything else, so an empty statement, a failure or a
    // command leaves nothing to save.
    m_result = SqlQueryResult();
    txtResult->clear();
    const QString strSQL = F_StatementToRun(F_StatementText());
    if (strSQL.isEmpty()) {
        F_MsgBox(this, kNoStatement, MsgIcon::Exclamation);
        txtSQL->setFocus();
        return;
    }
    bool blnQuery = false;
    switch (F_SqlRunKind(strSQL)) {
        case SqlRunKind::Query:
            blnQuery = true;
            break;
        case SqlRunKind::AskExec:
            blnQuery = F_MsgBox(this, kAskRecords, MsgIcon::None, MsgButtons::YesNo, MsgResult::Yes) == MsgResult::Yes;
            break;
        case SqlRunKind::Command:
            break;
    }
    S_WriteTrace(strSQL, kTracePlaceExeSQL);
    // Kept for S_RunEnded, which adds it to the history only once the run has succeeded.
    m_strRunSQL = strSQL;
    S_SetRunning(true);
    m_run->S_Start(blnQuery, strSQL, chkColumn->isChecked(), gstrConnect, gcnDB);
}

void frmExeSQL::S_SetRunning(bool blnRunning) {
    for (QPushButton* button : cmdExe)
        if (button != cmdExe[6]) button->setEnabled(!blnRunning);
    cboSQL->setEnabled(!blnRunning);
    cboText->setEnabled(!blnRunning);
    cmdAssist->setEnabled(!blnRunning);
    txtSQL->setReadOnly(blnRunning);
    cmdExe[2]->setVisible(!blnRunning);
    cmdCancel->setEnabled(true);
    cmdCancel->setVisible(blnRunning);
    // The assistant reads the session connection that a command run is using.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmTextCopy")) w->setEnabled(!blnRunning);
    if (blnRunning)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void frmExeSQL::S_RunEnded(const SqlRunOutcome& outcome) {
    S_SetRunning(false);
    // A cancelled run shows kCancelled and adds nothing to the history, whatever its kind.
    if (outcome.blnCancelled) {
        S_ShowResult(kCancelled);
    } else if (outcome.blnQuery) {
        if (outcome.blnFailed) {
            // Once closing has begun, message boxes are skipped, but the error log and the result
            // text are still written.
            if (!m_closed) S_ShowError(this, outcome.lngErrNumber, outcome.strErrDescription);
            S_WriteErrorLog(QString::number(outcome.lngErrNumber), outcome.strErrDescription);
            S_ShowResult(kNoData);
        } else {
            if (outcome.result.blnOverLimit && !m_closed) F_MsgBox(this, kOverLimit, MsgIcon::Exclamation);
            m_result = outcome.result;
            // Only a successful run is added to the history: a query here and a command below.
            // Failed and cancelled runs are not added.
            S_AddHistory(m_strRunSQL);
            S_ShowResult(m_result.strText.isEmpty() ? kNoData : m_result.strText);
        }
    } else if (outcome.blnFailed) {
        S_WriteErrorLog(QString::number(outcome.lngErrNumber), outcome.strErrDescription);
        S_ShowResult(QString::number(outcome.lngErrNumber) + QStringLiteral("\r\n") + outcome.strErrDescription);
    } else {
        S_ShowResult(F_CommandDoneText(outcome.finished, outcome.lngRecords));
        S_AddHistory(m_strRunSQL);
    }
    emit runEnded();
}

bool frmExeSQL::F_IsRunning() const { return m_run->F_IsRunning(); }

void frmExeSQL::S_WaitRun() { m_run->S_Wait(); }

void frmExeSQL::S_OpenFile() {
    const QString path = clsFile().F_GetFileDialog(
        true, this,
        QStringLiteral("SQLファイル (*.sql)|*.sql|テキストファイル (*.txt)|*.txt|すべてのファイル(*.*)|*.*"),
        QDir::currentPath(), QStringLiteral("ファイルのオープン"), QString());
    if (path.isEmpty()) return;
    const Outcome<QString> read =
        clsText().F_GetTextB(path, true, gFileEncoding, QStringLiteral("ファイルは開きません。"));
    // Only a read that succeeded with some text replaces the box. A failed read and an empty file
    // each get their own message and leave the box as it was.
    if (read && !read.value().isEmpty()) {
        txtSQL->setPlainText(F_EditorText(read.value()));
        return;
    }
    if (!read)
        F_MsgBox(this, clsText::F_FailureText(read.failure()), MsgIcon::Exclamation);
    else
        F_MsgBox(this, QStringLiteral("ファイルの中身がありません。"), MsgIcon::Information);
}

void frmExeSQL::S_ShowHistory() {
    // Starts as the current statement, which F_LoadForm hands back when nothing is chosen, so the
    // box then gets the same text again.
    QString answer = F_StatementText();
    const HistoryRequest request{
        .parent = this, .statement = answer, .answer = [&answer](const QString& s) { answer = s; }};
    if (F_OpenScreen(kScreenHistory, request)) txtSQL->setPlainText(F_EditorText(answer));
}

void frmExeSQL::S_ShowAssist() { F_OpenScreen(kScreenTextCopy, {.parent = this, .target = txtSQL}); }

void frmExeSQL::S_SaveResult(bool blnCsv) {
    // Empty before any query and after a command, failure, cancel or clear, since S_Run resets it
    // and only a successful query fills it.
    if (m_result.strText.isEmpty()) {
        F_MsgBox(this, kNoResult, MsgIcon::Exclamation);
        return;
    }
    const QString filter = blnCsv ? QStringLiteral("CSVファイル (*.csv)|*.csv|すべてのファイル|*.*")
                                  : QStringLiteral("テキストファイル (*.txt)|*.txt|すべてのファイル|*.*");
    const QString path = clsFile().F_GetFileDialog(false, this, filter, QDir::currentPath(),
                                                   QStringLiteral("テキストに名前を付けて保存"),
                                                   blnCsv ? QStringLiteral("csv") : QStringLiteral("txt"));
    if (path.isEmpty()) return;
    const QString text = blnCsv ? F_ResultCsv(m_result) : m_result.strText;
    if (const MaybeFailure failure = clsText().F_WriteText(path, text, 0, true, gFileEncoding))
        F_MsgBox(this, clsText::F_FailureText(*failure), MsgIcon::Exclamation);
    else
        F_MsgBox(this, QStringLiteral("出力しました。"), MsgIcon::Information);
}

void frmExeSQL::closeEvent(QCloseEvent* event) {
    // A later close event is accepted at once, so the saving and the showing of the owner happen
    // only once.
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;
    if (m_run->F_IsRunning()) {
        m_run->S_Cancel();
        // Waiting after the cancel lets the worker end before the history is saved and the window
        // closes.
        m_run->S_Wait();
    }
    S_SaveWindowPlacement(this, kPlaceExeSQL);
    // The history reaches its file here, once per console; S_SaveHistory writes only if the
    // history changed.
    S_SaveHistory();
    if (clsForm().F_CheckDispForm(kScreenTextCopy))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTextCopy")) w->close();
    // m_owner is a QPointer, so an owner that has been deleted is simply not shown.
    if (m_owner) m_owner->show();
    event->accept();
}
