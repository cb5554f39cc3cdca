#include "output/screens/frmOutputA.h"

#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "controls/DialogSeam.h"
#include "controls/ElidedLabel.h"
#include "controls/WaitCursor.h"
#include "controls/WidgetFactory.h"
#include "controls/clsFile.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* option(QWidget* parent, QLayout* layout, const QString& caption, const QString& tip) {
    auto* o = new QRadioButton(caption, parent);
    o->setToolTip(tip);
    layout->addWidget(o);
    return o;
}

QGroupBox* frame(const QString& caption, QWidget* parent, bool vertical = true) {
    auto* f = new QGroupBox(caption, parent);
    if (vertical)
        new QVBoxLayout(f);
    else
        new QHBoxLayout(f);
    return f;
}

}  // namespace

frmOutputA::frmOutputA(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ファイル出力"));
    setModal(true);
    auto* grid = new QGridLayout(this);

    fraOutput[0] = frame(QStringLiteral("出力する内容"), this);
    const char* kinds[][2] = {{"データ", "テーブルのデータを出力します"},
                              {"カラム情報", "テーブルのカラム情報を出力します"},
                              {"テーブル作成SQL", "テーブル作成SQLファイルを出力します"},
                              {"Insert文SQL", "データ追加SQLファイルを出力します"}};
    auto* kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optKind[i] = option(fraOutput[0], fraOutput[0]->layout(), QString::fromUtf8(kinds[i][0]),
                            QString::fromUtf8(kinds[i][1]));
        kindGroup->addButton(optKind[i], i);
    }
    fraOutput[1] = frame(QStringLiteral("ファイル種類"), this);
    const char* types[][2] = {{"CSV（カンマ区切り）", "CSVファイルに出力する"},
                              {"TXT（タブ区切り）", "TXTファイルに出力する"},
                              {"Excel", "Excelファイルに出力する"},
                              {"Excel（簡易高速版）", "Excelファイルに出力する(簡易高速版)"},
                              {"SQL", "SQLファイルに出力する"}};
    auto* typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        optFileType[i] = option(fraOutput[1], fraOutput[1]->layout(), QString::fromUtf8(types[i][0]),
                                QString::fromUtf8(types[i][1]));
        typeGroup->addButton(optFileType[i], i);
    }
    fraOutput[2] = frame(QStringLiteral("ヘッダ"), this);
    optHeader[0] = option(fraOutput[2], fraOutput[2]->layout(), QStringLiteral("ヘッダを付ける"),
                          QStringLiteral("ヘッダを付ける"));
    optHeader[1] =
        option(fraOutput[2], fraOutput[2]->layout(), QStringLiteral("ヘッダは不要"), QStringLiteral("ヘッダは不要"));
    fraOutput[3] = frame(QStringLiteral("罫線"), this);
    optLine[0] =
        option(fraOutput[3], fraOutput[3]->layout(), QStringLiteral("罫線を引く"), QStringLiteral("罫線を引く"));
    optLine[1] =
        option(fraOutput[3], fraOutput[3]->layout(), QStringLiteral("罫線は不要"), QStringLiteral("罫線は不要"));

    fraOutput[4] =
        frame(QStringLiteral("データ出力時のWHERE句の設定（設定不要の場合は空白にして下さい）"), this, false);
    lstField = new QListWidget(fraOutput[4]);
    lstField->setToolTip(QStringLiteral("カラム名一覧です。クリックすると右テキストへカラム名を貼り付けます。"));
    lstField->setFixedWidth(160);
    auto* whereBox = new QWidget(fraOutput[4]);
    auto* whereLayout = new QVBoxLayout(whereBox);
    whereLayout->setContentsMargins(0, 0, 0, 0);
    lblSelect = new ElidedLabel(whereBox);
    lblWhere = new QLabel(QStringLiteral("WHERE"), whereBox);
    txtWhere = new QPlainTextEdit(whereBox);
    txtWhere->setToolTip(QStringLiteral("WHERE句を入力して下さい"));
    whereLayout->addWidget(lblSelect);
    whereLayout->addWidget(lblWhere);
    whereLayout->addWidget(txtWhere);
    fraOutput[4]->layout()->addWidget(lstField);
    fraOutput[4]->layout()->addWidget(whereBox);

    fraOutput[5] = frame(QStringLiteral("保存先"), this, false);
    txtPath = new QLineEdit(fraOutput[5]);
    txtPath->setToolTip(QStringLiteral("保存先のパス"));
    txtPath->installEventFilter(this);
    cmdGetPath = new QPushButton(QStringLiteral("..."), fraOutput[5]);
    cmdGetPath->setToolTip(QStringLiteral("保存先のパス選択画面を表示します"));
    cmdGetPath->setFixedWidth(32);
    fraOutput[5]->layout()->addWidget(txtPath);
    fraOutput[5]->layout()->addWidget(cmdGetPath);

    chkPrg = new QCheckBox(QStringLiteral("進捗状況の表示"), this);
    chkPrg->setToolTip(QStringLiteral("進捗状況を表示する場合はチェック"));
    chkPrg->setChecked(true);
    prgBar = F_NewProgressBar(this, 280, 20);
    cmdExe = new QPushButton(QStringLiteral("出力開始(&O)"), this);
    cmdExe->setToolTip(QStringLiteral("出力を開始します(Alt+O)"));
    cmdStop = new QPushButton(QStringLiteral("中断"), this);
    cmdExit = new QPushButton(QStringLiteral("終了(&X)"), this);
    cmdExit->setToolTip(QStringLiteral("終了して前画面に戻ります(Alt+X)"));

    grid->addWidget(fraOutput[0], 0, 0, 2, 1);
    grid->addWidget(fraOutput[1], 0, 1, 2, 1);
    grid->addWidget(fraOutput[2], 0, 2);
    grid->addWidget(fraOutput[3], 1, 2);
    grid->addWidget(fraOutput[4], 2, 0, 1, 3);
    grid->addWidget(fraOutput[5], 3, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(prgBar);
    bottom->addWidget(chkPrg);
    bottom->addStretch();
    bottom->addWidget(cmdExe);
    bottom->addWidget(cmdStop);
    bottom->addWidget(cmdExit);
    grid->addLayout(bottom, 4, 0, 1, 3);
    setFixedSize(640, 520);

    connect(kindGroup, &QButtonGroup::idClicked, this, &frmOutputA::optKind_Click);
    connect(typeGroup, &QButtonGroup::idClicked, this, &frmOutputA::optFileType_Click);
    connect(cmdGetPath, &QPushButton::clicked, this, &frmOutputA::cmdGetPath_Click);
    connect(cmdExe, &QPushButton::clicked, this, &frmOutputA::cmdExe_Click);
    connect(cmdStop, &QPushButton::clicked, this, [] { gblnRunning = false; });
    connect(cmdExit, &QPushButton::clicked, this, &frmOutputA::reject);
    connect(lstField, &QListWidget::itemClicked, this, &frmOutputA::lstField_Click);
    connect(txtWhere, &QPlainTextEdit::textChanged, this, &frmOutputA::txtWhere_Change);
}

void frmOutputA::S_Load(const QString& strTable, const QString& strWhere) {
    m_strTable = strTable;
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
    lblSelect->setText(QStringLiteral("SELECT * FROM ") + strTable);
    const QString folder = !gstrPathA.isEmpty() && QFileInfo(gstrPathA).isDir() ? gstrPathA : gstrAppPath;
    QString name = strTable;
    name.remove(u'"');
    txtPath->setText(QDir(folder).filePath(name + QStringLiteral(".csv")));
    txtWhere->setPlainText(strWhere);
    txtWhere_Change();
    cmdStop->hide();
    cmdStop->setEnabled(false);
    lstField->clear();
    for (int i = 0; i <= gintColumnMax; ++i) lstField->addItem(gColumns[size_t(i)].strName);
}

void frmOutputA::S_Init(const QString& strTable, const QString& strWhere) {
    S_Load(strTable, strWhere);
    exec();
}

void frmOutputA::txtWhere_Change() {
    const bool has = !txtWhere->toPlainText().trimmed().isEmpty();
    lblWhere->setEnabled(has);
    lblWhere->setStyleSheet(has ? QStringLiteral("color:red;") : QStringLiteral("color:black;"));
}

void frmOutputA::lstField_Click() {
    if (!lstField->currentItem()) return;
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
    for (int i = 0; i < 5; ++i) optFileType[i]->setEnabled(enabled[intIndex][i]);
    if (!enabled[intIndex][m_intFileType]) {
        const int fallback = intIndex >= 2 ? 4 : 0;
        optFileType[fallback]->setChecked(true);
        optFileType_Click(fallback);
    }
    chkPrg->setEnabled(intIndex == 0 || intIndex == 3);
}

void frmOutputA::optFileType_Click(int intIndex) {
    const bool blnWasFast = m_intFileType == 3;
    if (!blnWasFast && intIndex == 3) {
        m_blnKeptHeader = optHeader[0]->isChecked();
        m_blnKeptLine = optLine[0]->isChecked();
    } else if (blnWasFast && intIndex != 3) {
        optHeader[m_blnKeptHeader ? 0 : 1]->setChecked(true);
        optLine[m_blnKeptLine ? 0 : 1]->setChecked(true);
    }
    m_intFileType = intIndex;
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
    request.startDir = QFileInfo(folder).isDir() ? folder : QDir::currentPath();
    request.title = QStringLiteral("ファイル出力先");
    request.defaultSuffix = F_OutputExtension(type);
    const QString chosen = dialogs().fileDialog(this, request);
    if (chosen.isEmpty()) return;
    txtPath->setText(chosen);
    m_strChosenPath = chosen;
}

QString frmOutputA::F_OutputSQL() const {
    const QString where = txtWhere->toPlainText().trimmed().isEmpty() ? QString() : txtWhere->toPlainText();
    return F_OutputQuery(m_strTable, where, gstrPKColumns);
}

void frmOutputA::setRunning(bool blnRunning, bool blnStoppable) {
    m_running = blnRunning;
    for (QGroupBox* f : fraOutput) f->setEnabled(!blnRunning);
    cmdExit->setEnabled(!blnRunning);
    cmdExe->setEnabled(!blnRunning);
    cmdExe->setText(blnRunning ? QStringLiteral("出力中...") : QStringLiteral("出力開始(&O)"));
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
    if (path != m_strChosenPath && !F_ConfirmReplace(this, {path})) return;
    m_strChosenPath.clear();
    runOutput();
}

void frmOutputA::runOutput() {
    const int kind = optKind[0]->isChecked() ? 0 : optKind[1]->isChecked() ? 1 : optKind[2]->isChecked() ? 2 : 3;
    const QString path = txtPath->text().trimmed();
    const bool header = optHeader[0]->isChecked();
    const bool border = optLine[0]->isChecked();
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
        run.F_Continue = [] {
            QApplication::processEvents();
            return gblnRunning;
        };
        if (progress) {
            const QString where = txtWhere->toPlainText();
            try {
                AdoRecordset count;
                count.Open(F_OutputCountQuery(m_strTable, where), gstrConnect);
                if (!count.IsEOF()) run.lngTotal = count.Value(0).toLongLong();
            } catch (const AdoError&) {
                run.lngTotal = 0;  // the writer reports the query's own failure
            }
            run.S_Progress = [this](int p) { prgBar->setValue(p); };
        }
        gblnRunning = true;
        OutputResult result;
        if (kind == 3)
            result = F_WriteInsertFile(sql, path, m_strTable, run);
        else if (m_intFileType == 0 || m_intFileType == 1)
            result = F_WriteDataFile(sql, path, header, m_intFileType == 0 ? u',' : u'\t', run);
        else if (m_intFileType == 2)
            result = F_WriteExcelData(sql, path, header, border, m_strTable, run);
        else
            result = F_WriteExcelFast(sql, path, m_strTable, run);
        gblnRunning = false;
        S_ReportOutput(this, result);
    } else if (F_ReloadTableModel(this, m_strTable, kind == 2)) {
        QString err;
        if (kind == 1) {
            if (m_intFileType == 2)
                err = F_WriteExcelDesign(path, m_strTable, header, border);
            else
                err = F_FinishTextFile(path, F_DesignDocument(header, m_intFileType == 0 ? u',' : u'\t'));
        } else {
            const QString text = gblnIsTable ? F_CreateTableSQL(m_strTable) : F_CreateViewSQL(m_strTable);
            err = F_FinishTextFile(path, text);
        }
        if (!err.isEmpty())
            F_MsgBox(this, err);
        else if (!gblnNoMsg)
            F_MsgBox(this, kOutputDone, MsgIcon::Information);
    }
    prgBar->hide();
    setRunning(false, false);
}

void frmOutputA::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (cmdStop->isVisibleTo(this) && cmdStop->isEnabled()) cmdStop->click();
    event->accept();
}

void frmOutputA::reject() {
    if (m_running) return;
    QDialog::reject();
}

bool F_OpenOutputA(const ScreenRequest& request) {
    frmOutputA form(request.parent);
    form.S_Init(request.object, request.extra.value(QStringLiteral("where")).toString());
    return true;
}
