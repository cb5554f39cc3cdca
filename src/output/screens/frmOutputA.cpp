/*
 * Dialog that writes one table or view out as one of four contents: data, design document, CREATE
 * statement or INSERT statements. Each can go to one of five file types: CSV, TXT, Excel, fast
 * Excel or SQL. optKind_Click and optFileType_Click keep the enabled file types, the header and
 * border options and the path's extension in step, and m_intFileType holds the chosen type.
 * cmdExe_Click checks the path and asks about replacing the file. runOutput then either streams
 * the query rows through a writer, with a stop flag and optional progress, or reloads the table
 * model and writes the design or CREATE text in one go.
 */
#include "output/screens/frmOutputA.h"

#include "basics/clsText.h"
#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "controls/WaitCursor.h"
#include "controls/clsFile.h"
#include "output/modOthers_S_Count.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Path.h"
#include "output/modOthers_S_Text.h"
#include "output/screens/modOthers_S_ModelShown.h"
#include "output/screens/modOthers_S_ReportShown.h"
#include "schema/modOutPut.h"
#include "services/modExeSQL_S.h"
#include "services/modScreens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

frmOutputA::frmOutputA(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // Arrays over the designer's numbered widgets, so that loops and indexes can address them.
    fraOutput = {fraOutput0, fraOutput1, fraOutput2, fraOutput3, fraOutput4, fraOutput5};
    optKind = {optKind0, optKind1, optKind2, optKind3};
    optFileType = {optFileType0, optFileType1, optFileType2, optFileType3, optFileType4};
    optHeader = {optHeader0, optHeader1};
    optLine = {optLine0, optLine1};
    // The filter corrects the extension whenever the path box loses focus.
    txtPath->installEventFilter(this);
    // The button's number in its group is the index the click handlers take.
    auto* kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) kindGroup->addButton(optKind[size_t(i)], i);
    auto* typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) typeGroup->addButton(optFileType[size_t(i)], i);

    connect(kindGroup, &QButtonGroup::idClicked, this, &frmOutputA::optKind_Click);
    connect(typeGroup, &QButtonGroup::idClicked, this, &frmOutputA::optFileType_Click);
    connect(cmdGetPath, &QPushButton::clicked, this, &frmOutputA::cmdGetPath_Click);
    connect(cmdExe, &QPushButton::clicked, this, &frmOutputA::cmdExe_Click);
    // The stop button only clears the shared flag. The writers see it through run.F_Continue.
    connect(cmdStop, &QPushButton::clicked, this, [] { gblnRunning = false; });
    connect(cmdExit, &QPushButton::clicked, this, &frmOutputA::reject);
    connect(lstField, &QListWidget::itemClicked, this, &frmOutputA::lstField_Click);
    connect(txtWhere, &QPlainTextEdit::textChanged, this, &frmOutputA::txtWhere_Change);
}

// Resets the choices to data, CSV, with header and the first border button. SQL starts disabled,
// as the data row of optKind_Click's table has it, and the border buttons are off because only
// Excel enables them.
void frmOutputA::S_Load(const ObjectName& table, const QString& strWhere) {
    m_strTable = table;
    m_strChosenPath.clear();
    m_intFileType = 0;
    optKind[0]->setChecked(true);
    optFileType[0]->setChecked(true);
    for (QRadioButton* o : optFileType) o->setEnabled(true);
    optFileType[4]->setEnabled(false);
    optHeader[0]->setChecked(true);
    optLine[0]->setChecked(true);
    for (QRadioButton* o : optLine) o->setEnabled(false);
    for (QRadioButton* o : optHeader) o->setEnabled(true);
    lblSelect->setText(QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(table));
    // gstrPathA is used only when it names an existing folder. Otherwise F_OutputFolder is used.
    const QString folder = !gstrPathA.isEmpty() && QFileInfo(gstrPathA).isDir() ? gstrPathA : F_OutputFolder();
    // Without a file of the folder to offer, the box starts empty and asks for a path.
    const Outcome<QString> path = F_DefaultOutputPath(folder, table.F_Display());
    txtPath->setText(path ? path.value() : QString());
    txtWhere->setPlainText(strWhere);
    txtWhere_Change();
    cmdStop->hide();
    cmdStop->setEnabled(false);
    lstField->clear();
    // The field list is read from gColumns[0..gintColumnMax], so the table model must already
    // describe the table.
    for (int i = 0; i <= gintColumnMax; ++i) lstField->addItem(gColumns[size_t(i)].strName);
}

void frmOutputA::S_Init(const ObjectName& table, const QString& strWhere) {
    S_Load(table, strWhere);
    exec();
}

void frmOutputA::txtWhere_Change() {
    // The WHERE label turns red while the box holds any non-blank text.
    const bool has = !txtWhere->toPlainText().trimmed().isEmpty();
    lblWhere->setEnabled(has);
    lblWhere->setStyleSheet(has ? QStringLiteral("color:red;") : QStringLiteral("color:black;"));
}

void frmOutputA::lstField_Click() {
    if (!lstField->currentItem()) return;
    // The field name replaces the selection, and the selected text follows it. With 'abc' selected
    // and COL clicked, the box gets 'COLabc'.
    QTextCursor cursor = txtWhere->textCursor();
    const QString selected = cursor.selectedText();
    cursor.insertText(lstField->currentItem()->text() + selected);
    txtWhere->setFocus();
}

void frmOutputA::optKind_Click(int intIndex) {
    // Enabled file types per content, and the type taken when the current one goes.
    static const bool enabled[4][5] = {{true, true, true, true, false},
                                       {true, true, true, false, false},
                                       {false, false, false, false, true},
                                       {false, false, false, false, true}};
    // There is one row per content. Data allows CSV through fast Excel, the design document drops
    // fast Excel, and CREATE and INSERT allow only SQL. For example, choosing the design document
    // while fast Excel is checked disables fast Excel and falls back to CSV.
    for (int i = 0; i < 5; ++i) optFileType[i]->setEnabled(enabled[intIndex][i]);
    if (!enabled[intIndex][m_intFileType]) {
        // The fallback is SQL (4) for CREATE and INSERT, and CSV (0) for data and the design
        // document.
        const int fallback = intIndex >= 2 ? 4 : 0;
        optFileType[fallback]->setChecked(true);
        optFileType_Click(fallback);
    }
    // The progress option applies only to the contents that write rows, data and INSERT.
    chkPrg->setEnabled(intIndex == 0 || intIndex == 3);
}

void frmOutputA::optFileType_Click(int intIndex) {
    // Fast Excel forces the header and border options off. The user's choices are saved on
    // entering it and put back on leaving it, so they survive the visit.
    const bool blnWasFast = m_intFileType == 3;
    if (!blnWasFast && intIndex == 3) {
        m_blnKeptHeader = optHeader[0]->isChecked();
        m_blnKeptLine = optLine[0]->isChecked();
    } else if (blnWasFast && intIndex != 3) {
        optHeader[m_blnKeptHeader ? 0 : 1]->setChecked(true);
        optLine[m_blnKeptLine ? 0 : 1]->setChecked(true);
    }
    m_intFileType = intIndex;
    // The header options end up enabled for every type except fast Excel and SQL. The border
    // options are enabled only for Excel (2).
    for (QRadioButton* o : optHeader) o->setEnabled(true);
    for (QRadioButton* o : optLine) o->setEnabled(false);
    if (intIndex == 2) {
        for (QRadioButton* o : optLine) o->setEnabled(true);
    } else if (intIndex == 3) {
        optHeader[1]->setChecked(true);
        optLine[1]->setChecked(true);
        for (QRadioButton* o : optHeader) o->setEnabled(false);
    } else if (intIndex == 4) {
        for (QRadioButton* o : optHeader) o->setEnabled(false);
    }
    // The path's extension follows the new type.
    txtPath->setText(F_AdjustExtension(txtPath->text(), OutputFileType(intIndex)));
}

bool frmOutputA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPath && event->type() == QEvent::FocusOut)
        txtPath->setText(F_AdjustExtension(txtPath->text(), OutputFileType(m_intFileType)));
    return QDialog::eventFilter(watched, event);
}

void frmOutputA::cmdGetPath_Click() {
    const OutputFileType type = OutputFileType(m_intFileType);
    FileDialogRequest request;
    request.open = false;
    request.filter = qtFileFilter(F_OutputFilter(type));
    const QString folder = QFileInfo(txtPath->text()).absolutePath();
    // The dialog starts in the folder of the current path when that folder exists, and otherwise
    // in the working directory.
    request.startDir = QFileInfo(folder).isDir() ? folder : QDir::currentPath();
    request.title = QStringLiteral("ファイル出力先");
    request.defaultSuffix = F_OutputExtension(type);
    const QString chosen = dialogs().fileDialog(this, request);
    if (chosen.isEmpty()) return;
    txtPath->setText(chosen);
    // Remembered so that cmdExe_Click does not ask again about a file the save dialog has already
    // confirmed.
    m_strChosenPath = chosen;
}

QString frmOutputA::F_OutputSQL() const {
    // A blank box gives an empty WHERE. Otherwise the text is passed untrimmed, together with
    // gstrPKColumns.
    const QString where = txtWhere->toPlainText().trimmed().isEmpty() ? QString() : txtWhere->toPlainText();
    return F_OutputQuery(m_strTable, where, gstrPKColumns);
}

// blnStoppable swaps the run button for the stop button. Contents without a row loop only disable
// the run button.
void frmOutputA::setRunning(bool blnRunning, bool blnStoppable) {
    m_running = blnRunning;
    for (QGroupBox* f : fraOutput) f->setEnabled(!blnRunning);
    cmdExit->setEnabled(!blnRunning);
    cmdExe->setEnabled(!blnRunning);
    cmdExe->setText(blnRunning ? QStringLiteral("出力中...") : QStringLiteral("出力開始(&O)"));
    // Worked out the same way as in runOutput, so the progress option is enabled for data and
    // INSERT only.
    const int kind = optKind[0]->isChecked() ? 0 : optKind[1]->isChecked() ? 1 : optKind[2]->isChecked() ? 2 : 3;
    chkPrg->setEnabled(!blnRunning && (kind == 0 || kind == 3));
    cmdExe->setVisible(!(blnRunning && blnStoppable));
    cmdStop->setVisible(blnRunning && blnStoppable);
    cmdStop->setEnabled(blnRunning && blnStoppable);
}

void frmOutputA::cmdExe_Click() {
    if (txtPath->text().trimmed().isEmpty()) {
        F_MsgBox(this, QStringLiteral("パスを入力して下さい。"));
        return;
    }
    if (m_strTable.isEmpty()) {
        F_MsgBox(this, QStringLiteral("テーブル名・ビュー名が不正です。"));
        return;
    }
    // The save dialog has asked about the file it chose; anything else is asked here.
    const QString path = txtPath->text().trimmed();
    // The replace question is skipped only when the path equals the save dialog's choice. The
    // choice is then cleared so that a later run asks again.
    if (path != m_strChosenPath && !F_ConfirmReplace(this, {path})) return;
    m_strChosenPath.clear();
    runOutput();
}

void frmOutputA::runOutput() {
    const int kind = optKind[0]->isChecked() ? 0 : optKind[1]->isChecked() ? 1 : optKind[2]->isChecked() ? 2 : 3;
    const QString path = txtPath->text().trimmed();
    const bool header = optHeader[0]->isChecked();
    const bool border = optLine[0]->isChecked();
    // The progress option counts only while it is enabled, that is, for data and INSERT.
    const bool progress = chkPrg->isChecked() && chkPrg->isEnabled();
    const bool rows = kind == 0 || kind == 3;
    WaitCursor wait;
    setRunning(true, rows);
    prgBar->setValue(0);
    prgBar->setVisible(progress);

    if (rows) {
        const QString sql = F_OutputSQL();
        S_WriteTrace(sql, QStringLiteral("ファイル出力画面"));
        OutputRun run;
        run.encoding = gFileEncoding;
        run.F_Continue = [] {
            QApplication::processEvents();
            return gblnRunning;
        };
        if (progress) {
            // A count that fails leaves the total unknown; the writer reports the query's own failure.
            const Outcome<qint64> total = F_CountOutputRows(gstrConnect, m_strTable, txtWhere->toPlainText());
            run.lngTotal = total ? total.value() : 0;
            run.S_Progress = [this](int p) { prgBar->setValue(p); };
        }
        // Set right before the write. It is cleared once the writer returns, whatever the result.
        gblnRunning = true;
        OutputResult result;
        // INSERT goes to the SQL writer whatever the file type. Data goes by type: CSV with comma,
        // TXT with tab, Excel, and fast Excel for every other type.
        if (kind == 3)
            result = F_WriteInsertFile(sql, path, m_strTable, run);
        else if (m_intFileType == 0 || m_intFileType == 1)
            result = F_WriteDataFile(sql, path, header, m_intFileType == 0 ? u',' : u'\t', run);
        else if (m_intFileType == 2)
            result = F_WriteExcelData(sql, path, header, border, m_strTable.F_Display(), run);
        else
            result = F_WriteExcelFast(sql, path, m_strTable.F_Display(), run);
        gblnRunning = false;
        S_ReportOutput(this, result);
    } else if (F_ReloadTableModel(this, m_strTable, kind == 2)) {
        MaybeFailure failure;
        if (kind == 1) {
            if (m_intFileType == 2)
                failure = F_WriteExcelDesign(path, m_strTable.F_Display(), header, border);
            else
                failure =
                    F_FinishTextFile(path, F_DesignDocument(header, m_intFileType == 0 ? u',' : u'\t'), gFileEncoding);
        } else {
            // gblnIsTable decides between the CREATE TABLE text and the CREATE VIEW text.
            const QString text = gblnIsTable ? F_CreateTableSQL(m_strTable) : F_CreateViewSQL(m_strTable);
            failure = F_FinishTextFile(path, text, gFileEncoding);
        }
        if (failure)
            F_MsgBox(this, clsText::F_FailureText(*failure));
        else if (!gblnNoMsg)
            F_MsgBox(this, kOutputDone, MsgIcon::Information);
    }
    prgBar->hide();
    setRunning(false, false);
}

void frmOutputA::keyPressEvent(QKeyEvent* event) {
    // Other keys, and Esc with modifiers, go to QDialog.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A plain Esc is accepted without reaching QDialog, so it never closes the dialog. It only
    // stops a run that can be stopped.
    if (cmdStop->isVisibleTo(this) && cmdStop->isEnabled()) cmdStop->click();
    event->accept();
}

void frmOutputA::reject() {
    // No exit while a run is in progress.
    if (m_running) return;
    QDialog::reject();
}

bool F_OpenOutputA(const OutputRequest& request) {
    frmOutputA form(request.parent);
    // Runs the dialog modally and reports true whatever happened inside it.
    form.S_Init(request.object, request.where);
    return true;
}
