/*
 * Dialog that writes many database objects in one run. The user picks an owner and an object kind,
 * selects items in the list, and chooses a content, one shared file or a file per object, and
 * whether to leave out schema names. cmdExe_Click gathers all this into a BatchRequest and checks
 * the selection, name clashes, the path and file replacement. It then hands the request to
 * F_RunBatch, which sees the stop button through m_continue and reports progress to prgBar.
 * fillObjects refills the list whenever the owner or the kind changes, and it locks the content to
 * CREATE SQL for the kinds after view.
 */
#include "output/screens/frmOutputZ.h"

#include "basics/modAppPaths.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/DialogSeam.h"
#include "controls/WaitCursor.h"
#include "controls/clsFile.h"
#include "output/modOthers_S_Batch.h"
#include "output/modOthers_S_Path.h"
#include "output/screens/modOthers_S_ReportShown.h"
#include "services/modScreens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

frmOutputZ::frmOutputZ(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    cmdSelect[0] = cmdSelect0;
    cmdSelect[1] = cmdSelect1;
    txtPath->installEventFilter(this);

    connect(cboUser, &QComboBox::currentIndexChanged, this, &frmOutputZ::fillObjects);
    connect(cboKind, &QComboBox::currentIndexChanged, this, &frmOutputZ::fillObjects);
    connect(cboFile, &QComboBox::currentIndexChanged, this, &frmOutputZ::cboFile_Click);
    // Select all and clear selection both move the current row back to the first item without
    // changing the selection.
    connect(cmdSelect[0], &QPushButton::clicked, this, [this] {
        lstObject->selectAll();
        if (lstObject->count()) lstObject->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    });
    connect(cmdSelect[1], &QPushButton::clicked, this, [this] {
        lstObject->clearSelection();
        if (lstObject->count()) lstObject->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    });
    connect(cmdGetPath, &QPushButton::clicked, this, &frmOutputZ::cmdGetPath_Click);
    connect(cmdExe, &QPushButton::clicked, this, &frmOutputZ::cmdExe_Click);
    // Only clears the flag. request.F_Continue reads it between steps of the batch.
    connect(cmdStop, &QPushButton::clicked, this, [this] { m_continue = false; });
    connect(cmdExit, &QPushButton::clicked, this, &frmOutputZ::reject);
}

void frmOutputZ::S_Load() {
    // Signals are blocked while the combo boxes are filled, so fillObjects runs once at the end
    // instead of for every added item.
    const QSignalBlocker blockKind(cboKind), blockFile(cboFile), blockUser(cboUser);
    cboKind->clear();
    for (const char* k : {"テーブル", "ビュー", "インデックス", "プロシージャ", "ファンクション", "パッケージ",
                          "パッケージボディ", "トリガー"})
        cboKind->addItem(QString::fromUtf8(k));
    cboFile->clear();
    for (const char* f : {"テーブル設計書(カンマ区切りCSV)", "テーブル設計書(タブ区切りTXT)", "テーブル設計書(Excel)",
                          "全データ一覧表(Excel)(簡易高速版)", "CREATE SQL 文"})
        cboFile->addItem(QString::fromUtf8(f));
    chkSepFile->setChecked(true);
    // gstrPathB is used only when it names an existing folder. Otherwise F_OutputFolder is used.
    txtPath->setText(!gstrPathB.isEmpty() && QFileInfo(gstrPathB).isDir() ? gstrPathB : F_OutputFolder());
    cmdStop->hide();
    S_AddUsers(cboUser);
    fillObjects();
}

void frmOutputZ::fillObjects() {
    WaitCursor wait;
    // Index 0, or no choice at all, means every owner and is passed as '*'.
    const QString owner = cboUser->currentIndex() <= 0 ? QStringLiteral("*") : cboUser->currentText();
    lstObject->clear();
    // The cases follow the order of cboKind's items in S_Load: table, view, index, procedure,
    // function, package, package body, trigger.
    switch (cboKind->currentIndex()) {
        case 0:
            S_AddTables(lstObject, true, owner, false);
            break;
        case 1:
            S_AddViews(lstObject, true, owner, false);
            break;
        case 2:
            S_AddIndexes(lstObject, owner, false);
            break;
        case 3:
            S_AddProcedures(lstObject, owner, false);
            break;
        case 4:
            S_AddFunctions(lstObject, QStringLiteral("FUNCT"), owner, false);
            break;
        case 5:
            S_AddFunctions(lstObject, QStringLiteral("PKGHD"), owner, false);
            break;
        case 6:
            S_AddFunctions(lstObject, QStringLiteral("PKGBD"), owner, false);
            break;
        default:
            S_AddTriggers(lstObject, owner, false);
            break;
    }
    // From index onward the kinds are written only as CREATE text, so the content is set to
    // CreateSql and locked.
    if (cboKind->currentIndex() >= 2) {
        cboFile->setCurrentIndex(CreateSql);
        cboFile->setEnabled(false);
    } else {
        cboFile->setEnabled(true);
    }
}

void frmOutputZ::cboFile_Click() {
    // With a file per object the path is a folder, so no extension is adjusted.
    if (chkSepFile->isChecked()) return;
    static const OutputFileType types[] = {OutputFileType::Csv, OutputFileType::Txt, OutputFileType::Excel,
                                           OutputFileType::ExcelFast, OutputFileType::Sql};
    // qBound keeps -1 (no item) and any out-of-range index on a valid type.
    txtPath->setText(F_AdjustExtension(txtPath->text(), types[qBound(0, cboFile->currentIndex(), 4)]));
}

bool frmOutputZ::eventFilter(QObject* watched, QEvent* event) {
    // Adds the content's extension when it is missing, comparing in lower case. It only appends
    // and never replaces, so 'list.txt' with the CSV content gets the CSV extension added after
    // '.txt'.
    if (watched == txtPath && event->type() == QEvent::FocusOut && !chkSepFile->isChecked() &&
        !txtPath->text().trimmed().isEmpty()) {
        const QString ext = F_BatchExtension(cboFile->currentIndex());
        if (!txtPath->text().toLower().endsWith(ext)) txtPath->setText(txtPath->text() + ext);
    }
    return QDialog::eventFilter(watched, event);
}

void frmOutputZ::cmdGetPath_Click() {
    QString chosen;
    // A file per object needs a folder, and one shared file needs a file name of the content's
    // type.
    if (chkSepFile->isChecked()) {
        chosen = dialogs().folderDialog(this, QStringLiteral("フォルダを選択してください"), txtPath->text());
    } else {
        static const OutputFileType types[] = {OutputFileType::Csv, OutputFileType::Txt, OutputFileType::Excel,
                                               OutputFileType::ExcelFast, OutputFileType::Sql};
        const OutputFileType type = types[qBound(0, cboFile->currentIndex(), 4)];
        FileDialogRequest request;
        request.open = false;
        request.filter = qtFileFilter(F_OutputFilter(type));
        const QString folder = QFileInfo(txtPath->text()).absolutePath();
        request.startDir = QFileInfo(folder).isDir() ? folder : QDir::currentPath();
        request.title = QStringLiteral("ファイル出力先");
        request.defaultSuffix = F_OutputExtension(type);
        chosen = dialogs().fileDialog(this, request);
    }
    if (!chosen.isEmpty()) txtPath->setText(chosen);
}

void frmOutputZ::setRunning(bool blnRunning) {
    m_running = blnRunning;
    // Every control that could change the request or close the dialog is locked during a run.
    for (QWidget* w : std::initializer_list<QWidget*>{cboKind, lstObject, cmdSelect[0], cmdSelect[1], chkNoSchema,
                                                      chkSepFile, txtPath, cmdGetPath, cmdExe, cmdExit})
        w->setEnabled(!blnRunning);
    cmdExe->setVisible(!blnRunning);
    cmdStop->setVisible(blnRunning);
    cmdStop->setEnabled(blnRunning);
    prgBar->setValue(0);
    prgBar->setVisible(blnRunning);
}

void frmOutputZ::cmdExe_Click() {
    BatchRequest request;
    // Each selected line becomes an object through F_ObjectOfLine, in list order.
    for (int i = 0; i < lstObject->count(); ++i)
        if (lstObject->item(i)->isSelected()) request.lstObjects << F_ObjectOfLine(ListTarget(lstObject), i);
    if (request.lstObjects.isEmpty()) {
        F_MsgBox(this, QStringLiteral("出力対象が選択されていません！"));
        return;
    }
    request.intKind = cboKind->currentIndex();
    request.intContent = cboFile->currentIndex();
    request.blnSepFile = chkSepFile->isChecked();
    request.blnNoSchema = chkNoSchema->isChecked();
    request.encoding = gFileEncoding;
    if (request.blnNoSchema) {
        // Without schema names, objects of the same name under different owners would clash. The
        // repeated name is shown and nothing runs.
        if (const QString name = F_RepeatedName(request.lstObjects); !name.isEmpty()) {
            F_MsgBox(this, QStringLiteral("スキーマ名を省略すると[%1]という名前が重複します！").arg(name));
            return;
        }
    }
    QString path = txtPath->text().trimmed();
    if (request.blnSepFile) {
        // In folder mode a trailing slash is added and written back to the box before the folder
        // check.
        if (!path.endsWith(u'/')) path += u'/';
        txtPath->setText(path);
        if (!QFileInfo(path).isDir()) {
            F_MsgBox(this, QStringLiteral("フォルダ[") + path + QStringLiteral("]が存在しません！\r\n") +
                               QStringLiteral(
                                   "各オブジェクトごとにファイルを分ける場合は保存先にフォルダを指定して下さい。"));
            txtPath->setFocus();
            return;
        }
    } else if (QFileInfo(path).isDir()) {
        F_MsgBox(this, path + QStringLiteral("はフォルダです。ファイルを指定して下さい！"));
        txtPath->setFocus();
        return;
    }
    request.strPath = path;
    // The list of target files is built before anything is written, so the replace question covers
    // every file of the run.
    const Outcome<QStringList> files = F_BatchTargetFiles(request);
    if (!files) {
        F_MsgBox(this, files.failure().description);
        return;
    }
    // Declining the replace question ends the run before anything is written.
    if (!F_ConfirmReplace(this, files.value())) return;
    request.F_Continue = [this] {
        QApplication::processEvents();
        return m_continue;
    };
    request.S_Progress = [this](int p) { prgBar->setValue(p); };

    // quiet is read before the run starts and is handed to F_BatchClosingText.
    const bool quiet = gblnNoMsg;
    m_continue = true;
    setRunning(true);
    BatchResult result;
    {
        WaitCursor wait;
        // The wait cursor lives only for the batch, so it is gone before the closing message
        // appears.
        result = F_RunBatch(request);
    }
    setRunning(false);
    const QString closing = F_BatchClosingText(request, result, quiet);
    // An empty closing text shows nothing. The icon is a warning when any object failed or any
    // cell was cut.
    if (!closing.isEmpty())
        F_MsgBox(this, closing,
                 result.strFailed.isEmpty() && result.lngCellsCut == 0 ? MsgIcon::Information : MsgIcon::Exclamation);
}

void frmOutputZ::reject() {
    // No exit while a batch is running.
    if (m_running) return;
    QDialog::reject();
}

bool F_OpenOutputZ(const ScreenRequest& request) {
    frmOutputZ form(request.parent);
    // Fills the combo boxes and the list before the dialog shows. The request supplies only the
    // parent.
    form.S_Load();
    form.exec();
    return true;
}
