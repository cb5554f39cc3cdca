#include "browser/screens/frmMain.h"

#include "browser/screens/frmMain_Kind.h"
#include "controls/WidgetFactory.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"
#include "services/modPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace {

// Design size of the client area and the smallest window, in twips.
constexpr int kClientWidth = 8700;
constexpr int kClientHeight = 5280;
constexpr int kMinWidth = 8820;
constexpr int kMinHeight = 5970;

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font;
    font.setFamilies(
        {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Yu Gothic UI"), QStringLiteral("MS UI Gothic")});
    font.setPointSize(9);
    setFont(font);
    S_BuildControls();
    S_BuildMenus();
    setMinimumSize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
    resize(m_twips.px(kMinWidth), m_twips.px(kMinHeight));
    S_Load();
}

frmMain::~frmMain() = default;

void frmMain::S_BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    cmdSave = F_NewPictureButton(client, QStringLiteral("cmdSave"), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("テーブル一覧をファイルに保存します"));
    const std::array<std::pair<QStyle::StandardPixmap, QString>, 7> subForms{{
        {QStyle::SP_FileIcon, QStringLiteral("テーブル作成画面を表示します")},
        {QStyle::SP_FileDialogContentsView, QStringLiteral("ビュー作成画面を表示します")},
        {QStyle::SP_FileDialogListView, QStringLiteral("インデックス作成画面を表示します")},
        {QStyle::SP_DirHomeIcon, QStringLiteral("ユーザ作成画面を表示します")},
        {QStyle::SP_DriveHDIcon, QStringLiteral("一括ファイル出力画面を表示します")},
        {QStyle::SP_MediaPlay, QStringLiteral("SQL文実行画面を表示します")},
        {QStyle::SP_FileDialogInfoView, QStringLiteral("カラム辞書編集画面を表示します")},
    }};
    for (size_t i = 0; i < subForms.size(); ++i)
        cmdSubForm[i] = F_NewPictureButton(client, QStringLiteral("cmdSubForm%1").arg(i),
                                           style()->standardIcon(subForms[i].first), subForms[i].second);
    cmdFind =
        F_NewPictureButton(client, QStringLiteral("cmdFind"), style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                           QStringLiteral("オブジェクトを検索します"));
    cmdExit = F_NewButton(client, QStringLiteral("cmdExit"), QStringLiteral("終了(切断)"),
                          QStringLiteral("接続中のデータベースから切断します"));

    cboUser = new QComboBox(client);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->setToolTip(QStringLiteral("ユーザを選択して下さい。"));
    cboKind = new QComboBox(client);
    cboKind->setObjectName(QStringLiteral("cboKind"));
    cboKind->setToolTip(QStringLiteral("オブジェクトの種類を選択して下さい。"));
    lblObjectNum = new QLabel(client);
    lblObjectNum->setObjectName(QStringLiteral("lblObjectNum"));
    lblObjectNum->setFrameShape(QFrame::Box);
    lblObjectNum->setAlignment(Qt::AlignCenter);

    picLV = new QFrame(client);
    picLV->setObjectName(QStringLiteral("picLV"));

    const std::array<std::pair<QStyle::StandardPixmap, QString>, 5> exe{{
        {QStyle::SP_DirOpenIcon, QStringLiteral("マスターを開きます")},
        {QStyle::SP_DialogResetButton, QStringLiteral("テーブル内の全データを削除します")},
        {QStyle::SP_TrashIcon, QStringLiteral("オブジェクトを削除します")},
        {QStyle::SP_FileDialogDetailedView, QStringLiteral("テーブル定義変更画面を表示します")},
        {QStyle::SP_FileDialogContentsView, QStringLiteral("CREATE SQL 文を表示します")},
    }};
    for (size_t i = 0; i < exe.size(); ++i)
        cmdTableExe[i] = F_NewPictureButton(client, QStringLiteral("cmdTableExe%1").arg(i),
                                            style()->standardIcon(exe[i].first), exe[i].second);
    const std::array<std::pair<QStyle::StandardPixmap, QString>, 3> other{{
        {QStyle::SP_MessageBoxInformation, QStringLiteral("カラム情報を表示します")},
        {QStyle::SP_DialogSaveButton, QStringLiteral("ファイル出力画面を表示します")},
        {QStyle::SP_DialogOpenButton, QStringLiteral("インポート画面を表示します")},
    }};
    for (size_t i = 0; i < other.size(); ++i)
        cmdTableOther[i] = F_NewPictureButton(client, QStringLiteral("cmdTableOther%1").arg(i),
                                              style()->standardIcon(other[i].first), other[i].second);
    cmdTableClone =
        F_NewPictureButton(client, QStringLiteral("cmdTableClone"), style()->standardIcon(QStyle::SP_FileLinkIcon),
                           QStringLiteral("類似テーブルの作成"));

    chkSysTBL = F_NewCheckBox(client, QStringLiteral("chkSysTBL"), QStringLiteral("システムオブジェクトも表示"),
                              QStringLiteral("システムオブジェクトも表示する場合はチェックを入れる"));
}

void frmMain::S_BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuFileSave = F_NewMenuEntry(file, QStringLiteral("mnuFileSave"), QStringLiteral("テーブル一覧ファイル出力(&S)"));
    file->addSeparator();
    const std::array<QString, 7> subForms{
        QStringLiteral("テーブル作成画面の起動(&C)"),     QStringLiteral("ビュー作成画面の起動(&V)"),
        QStringLiteral("インデックス作成画面の起動(&I)"), QStringLiteral("ユーザ作成画面の起動(&U)"),
        QStringLiteral("一括ファイル出力画面の起動(O)"),  QStringLiteral("SQL文実行画面の起動(&E)"),
        QStringLiteral("カラム辞書編集画面の起動(&D)")};
    for (size_t i = 0; i < subForms.size(); ++i)
        mnuFileSubForm[i] = F_NewMenuEntry(file, QStringLiteral("mnuFileSubForm%1").arg(i), subForms[i]);
    file->addSeparator();
    mnuFileFind = F_NewMenuEntry(file, QStringLiteral("mnuFileFind"), QStringLiteral("オブジェクト検索(&F)"));
    mnuFileFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    file->addSeparator();
    mnuFileExit = F_NewMenuEntry(file, QStringLiteral("mnuFileExit"), QStringLiteral("終了(切断)(&X)"));

    mnuTable = menuBar()->addMenu(QStringLiteral("オブジェクト操作(&M)"));
    mnuTable->setObjectName(QStringLiteral("mnuTable"));
    mnuTableCopy = F_NewMenuEntry(mnuTable, QStringLiteral("mnuTableCopy"), QStringLiteral("オブジェクト名のコピー"));
    mnuTableRename = F_NewMenuEntry(mnuTable, QStringLiteral("mnuTableRename"), QStringLiteral("オブジェクト名の変更"));
    mnuCompile = F_NewMenuEntry(mnuTable, QStringLiteral("mnuCompile"), QStringLiteral("コンパイル"));
    mnuTable->addSeparator();
    const std::array<QString, 5> exe{QStringLiteral("データ編集前画面を開く(&E)"),
                                     QStringLiteral("テーブル内の全データ削除(&T)"),
                                     QStringLiteral("オブジェクトを削除(&D)"), QStringLiteral("テーブル定義の変更(&A)"),
                                     QStringLiteral("CREATE SQL 文を表示(&C)")};
    for (size_t i = 0; i < exe.size(); ++i)
        mnuTableExe[i] = F_NewMenuEntry(mnuTable, QStringLiteral("mnuTableExe%1").arg(i), exe[i]);
    mnuTable->addSeparator();
    const std::array<QString, 3> other{QStringLiteral("カラム情報"), QStringLiteral("ファイル出力"),
                                       QStringLiteral("ファイルからインポート")};
    for (size_t i = 0; i < other.size(); ++i)
        mnuTableOther[i] = F_NewMenuEntry(mnuTable, QStringLiteral("mnuTableOther%1").arg(i), other[i]);
    mnuTable->addSeparator();
    mnuTableClone = F_NewMenuEntry(mnuTable, QStringLiteral("mnuTableClone"), QStringLiteral("類似テーブルの作成"));

    mnuOption = menuBar()->addAction(QStringLiteral("オプション(&O)"));
    mnuOption->setObjectName(QStringLiteral("mnuOption"));
    mnuHelp = menuBar()->addAction(QStringLiteral("ヘルプ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
}

// Every position is the design's, in twips; the list and the bottom row
// follow the bottom and right edges of the client area.
void frmMain::S_Layout() {
    const QWidget* client = centralWidget();
    if (!client) return;
    const int width = m_twips.twips(client->width());
    const int height = m_twips.twips(client->height());
    const int button = m_twips.px(375);
    auto place = [&](QWidget* widget, int left, int top, int w, int h) {
        widget->setGeometry(m_twips.px(left), m_twips.px(top), m_twips.px(w), m_twips.px(h));
    };
    place(cmdSave, 60, 60, 375, 375);
    for (size_t i = 0; i < cmdSubForm.size(); ++i) place(cmdSubForm[i], 600 + int(i) * 420, 60, 375, 375);
    place(cmdFind, 3660, 60, 375, 375);
    place(cmdExit, 6180, 60, 2415, 375);

    const int comboHeight = cboUser->sizeHint().height();
    cboUser->setGeometry(m_twips.px(60), m_twips.px(480), m_twips.px(2895), comboHeight);
    cboKind->setGeometry(m_twips.px(3000), m_twips.px(480), m_twips.px(2895), comboHeight);
    lblObjectNum->setGeometry(m_twips.px(6120), m_twips.px(480), m_twips.px(2475), comboHeight);

    const int listTop = std::max(m_twips.px(840), m_twips.px(480) + comboHeight + m_twips.px(45));
    picLV->setGeometry(m_twips.px(60), listTop, m_twips.px(std::max(0, width - 165)),
                       std::max(0, m_twips.px(height - 480 - 105) - listTop));

    const int bottom = m_twips.px(height - 480);
    for (size_t i = 0; i < cmdTableExe.size(); ++i)
        cmdTableExe[i]->setGeometry(m_twips.px(60 + int(i) * 420), bottom, button, button);
    for (size_t i = 0; i < cmdTableOther.size(); ++i)
        cmdTableOther[i]->setGeometry(m_twips.px(2280 + int(i) * 420), bottom, button, button);
    cmdTableClone->setGeometry(m_twips.px(3660), bottom, button, button);
    const QSize check = chkSysTBL->sizeHint();
    chkSysTBL->setGeometry(m_twips.px(4200), bottom + (button - check.height()) / 2, check.width(), check.height());
}
