/*
 * Dialog that picks a CSV or TXT file and adds its lines to the table given to S_Load, using the
 * columns of the global table model. An import runs in two passes. F_CheckImportFile reads the
 * whole file first and can end in failure, refusal or a stop. Only when it finds records does
 * F_ImportFileIntoTable store them. Both passes poll gblnRunning through keepGoing, and reject
 * clears that flag while m_importing is set.
 */
#include "output/screens/frmImport.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modTableModel.h"
#include "controls/DialogSeam.h"
#include "controls/WaitCursor.h"
#include "controls/clsFile.h"
#include "output/modImportDate.h"
#include "output/modImportFile.h"
#include "output/modImportTable.h"
#include "services/modScreens.h"
#include "services/modSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kCancelCaption = QStringLiteral("キャンセル(&C)");
const QString kStopCaption = QStringLiteral("中断(ESC)");
const QString kNoContent = QStringLiteral("ファイルの中身がありません。");

// Lets the Stop button be pressed; false once it was.
bool keepGoing() {
    // Runs pending events so that a press of the stop button reaches reject while the loops are
    // busy.
    QCoreApplication::processEvents();
    return gblnRunning;
}

}  // namespace

// optSep maps the two separator buttons, with index 0 as comma. A total of zero hides the progress
// bar at the start.
frmImport::frmImport(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    optSep[0] = optSep0;
    optSep[1] = optSep1;
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    showProgress(0, 0, QString());

    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::reject);
}

void frmImport::S_Load(const ObjectName& table) {
    m_strTable = table;
    lblTable->setText(QStringLiteral("インポート先テーブル：") + table.F_Display());
}

void frmImport::S_Init(const ObjectName& table) {
    S_Load(table);
    exec();
}

void frmImport::reject() {
    // Esc and the cancel button stop a running import; the dialog stays.
    if (m_importing) {
        gblnRunning = false;
        return;
    }
    QDialog::reject();
}

void frmImport::setImporting(bool blnImporting) {
    m_importing = blnImporting;
    cmdImport->setEnabled(!blnImporting);
    cmdCancel->setText(blnImporting ? kStopCaption : kCancelCaption);
}

// A range maximum of at least 1 keeps the bar valid when the total is 0. The label reads step,
// done and total, for example 'インポート中 101 / 2000 件', and it is empty when no step is given.
void frmImport::showProgress(int intDone, int intTotal, const QString& strStep) {
    prgImport->setVisible(intTotal > 0);
    prgImport->setRange(0, qMax(1, intTotal));
    prgImport->setValue(intDone);
    lblProgress->setText(strStep.isEmpty() ? QString()
                                           : QStringLiteral("%1 %2 / %3 件").arg(strStep).arg(intDone).arg(intTotal));
}

void frmImport::cmdImport_Click() {
    const bool blnCsv = optSep[0]->isChecked();
    // The filter follows the separator choice: *.csv when the comma button is checked, otherwise
    // *.txt.
    const QString path = clsFile().F_GetFileDialog(
        true, this, blnCsv ? QStringLiteral("CSVファイル (*.csv)|*.csv") : QStringLiteral("TXTファイル (*.txt)|*.txt"),
        QDir::currentPath(), QStringLiteral("ファイルのオープン"), QString());
    if (path.isEmpty()) return;
    importFile(path);
}

void frmImport::importFile(const QString& strPath) {
    ImportFormat format;
    // The expected column count is one more than gintColumnMax, the last index of the model's
    // columns.
    format.chSeparator = optSep[0]->isChecked() ? ',' : '\t';
    format.intColumns = gintColumnMax + 1;
    format.blnSkipHeader = chkNoOneRead->isChecked();
    format.encoding = gFileEncoding;

    setImporting(true);
    // Must be true before the first keepGoing call, or the check pass would stop at once.
    gblnRunning = true;
    try {
        std::unique_ptr<WaitCursor> wait = std::make_unique<WaitCursor>();
        int checked = 0;
        // The whole file is read through first: a file refused stores nothing.
        const Outcome<ImportCheck> check = F_CheckImportFile(strPath, format, [&] {
            // The label is updated every 500 lines read, to keep the cost of redrawing low.
            if (++checked % 500 == 0) lblProgress->setText(QStringLiteral("読込中 %1 行").arg(checked));
            return keepGoing();
        });
        // The wait cursor is dropped before any message box appears.
        wait.reset();
        if (!check) {
            F_MsgBox(this, clsText::F_FailureText(check.failure()), MsgIcon::Exclamation);
        } else if (check.value().status == ImportCheck::Status::Refused) {
            F_MsgBox(this, F_ImportRefusalText(*check.value().fault));
        } else if (check.value().status == ImportCheck::Status::Stopped) {
            F_MsgBox(this, QStringLiteral("インポート処理を中断しました(インポート件数ゼロ)"), MsgIcon::Information);
        } else if (check.value().intRecords == 0) {
            // Only a heading, or only empty lines: nothing to import is not a completed import.
            F_MsgBox(this, kNoContent, MsgIcon::Information);
        } else {
            wait = std::make_unique<WaitCursor>();
            const int total = check.value().intRecords;
            int done = 0;
            // The model is at most intColumns entries of gColumns. It is never longer than
            // gColumns, and a negative count gives an empty model.
            const std::span<const typColumn> model(gColumns.data(),
                                                   std::min(gColumns.size(), size_t(std::max(format.intColumns, 0))));
            const Outcome<ImportOutcome> run =
                F_ImportFileIntoTable(gcnDB.get(), m_strTable, model, strPath, format, F_ReadImportDate, [&] {
                    // done is the count before this record, so the bar is redrawn at the 1st,
                    // 101st and 201st records, showing 0, 100 and 200 of the total.
                    if (done++ % 100 == 0) showProgress(done - 1, total, QStringLiteral("インポート中"));
                    return keepGoing();
                });
            wait.reset();
            if (!run) {
                S_ShowError(this, run.failure().number, run.failure().description);
            } else {
                const ImportOutcome& outcome = run.value();
                // The bar ends at the stored count, which can be lower than the checked total, for
                // instance when the outcome is Failed.
                showProgress(outcome.intStored, total, QStringLiteral("インポート済"));
                F_MsgBox(this, F_ImportOutcomeText(outcome),
                         outcome.status == ImportOutcome::Status::Failed ? MsgIcon::Exclamation : MsgIcon::Information);
            }
        }
    } catch (const std::exception& e) { S_ShowError(this, 0, QString::fromLocal8Bit(e.what())); }
    // Reached after every message and after a caught std::exception, so the buttons come back in
    // either case.
    setImporting(false);
}

// Runs the dialog modally and reports true whatever happened inside it.
bool F_OpenImport(const ImportRequest& request) {
    frmImport screen(request.parent);
    screen.S_Init(request.table);
    return true;
}
