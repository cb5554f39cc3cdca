#include "connection/screens/frmLogin.h"

#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "connection/modPassword.h"
#include "controls/DialogSeam.h"
#include "controls/WidgetFactory.h"
#include "controls/modHelpText.h"
#include "services/modPlacement.h"
#include "services/modScreens.h"
#include "services/screens/modPlacementWidget.h"
#include "services/screens/modStartUpShown.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
const QColor kFocusColour(255, 255, 100);

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

enum class Glyph { Copy, Paste, Delete };

QIcon drawIcon(Glyph glyph) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    switch (glyph) {
        case Glyph::Copy:
            painter.setBrush(Qt::white);
            painter.drawRect(1, 1, 8, 10);
            painter.drawRect(6, 4, 8, 10);
            break;
        case Glyph::Paste:
            painter.setBrush(QColor(200, 160, 90));
            painter.drawRect(1, 2, 10, 12);
            painter.setBrush(Qt::white);
            painter.drawRect(6, 6, 8, 9);
            painter.setBrush(Qt::gray);
            painter.drawRect(4, 0, 4, 3);
            break;
        case Glyph::Delete:
            painter.setPen(QPen(QColor(200, 0, 0), 2));
            painter.drawLine(3, 3, 12, 12);
            painter.drawLine(12, 3, 3, 12);
            break;
    }
    return QIcon(pixmap);
}

void paintBase(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}
}  // namespace

frmLogin::frmLogin(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* listLabel = new QLabel(QStringLiteral("接続情報一覧"), central);
    lstLogin = new QListWidget(central);
    lstLogin->setObjectName(QStringLiteral("lstLogin"));
    lstLogin->setToolTip(QStringLiteral("接続情報一覧"));
    lstLogin->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLogin->setContextMenuPolicy(Qt::CustomContextMenu);
    lstLogin->setMinimumWidth(200);

    cmdUp = F_NewButton(central, QStringLiteral("cmdUp"), QStringLiteral("▲"),
                        QStringLiteral("選択中の接続情報を上に移動します。"));
    cmdDown = F_NewButton(central, QStringLiteral("cmdDown"), QStringLiteral("▼"),
                          QStringLiteral("選択中の接続情報を下に移動します。"));
    cmdCopy =
        F_NewButton(central, QStringLiteral("cmdCopy"), QString(), QStringLiteral("選択中の接続情報をコピーします。"));
    cmdPaste = F_NewButton(central, QStringLiteral("cmdPaste"), QString(), QStringLiteral("接続情報を貼り付けます。"));
    cmdDelete = F_NewButton(central, QStringLiteral("cmdDelete"), QString(), QStringLiteral("接続情報を削除します。"));
    cmdCopy->setIcon(drawIcon(Glyph::Copy));
    cmdPaste->setIcon(drawIcon(Glyph::Paste));
    cmdDelete->setIcon(drawIcon(Glyph::Delete));
    auto* listButtons = new QHBoxLayout();
    listButtons->setSpacing(2);
    for (QPushButton* button : {cmdUp, cmdDown, cmdCopy, cmdPaste, cmdDelete}) {
        button->setFixedSize(32, 26);
        listButtons->addWidget(button);
    }
    listButtons->addStretch();

    auto* listColumn = new QVBoxLayout();
    listColumn->addWidget(listLabel);
    listColumn->addWidget(lstLogin, 1);
    listColumn->addLayout(listButtons);

    fraLogin = new QGroupBox(QStringLiteral("接続01"), central);
    fraLogin->setObjectName(QStringLiteral("fraLogin"));
    txtName = F_NewTextBox(fraLogin, QStringLiteral("txtName"), QStringLiteral("接続名"));
    txtServer = F_NewTextBox(fraLogin, QStringLiteral("txtServer"), QStringLiteral("サーバー名"));
    txtDB = F_NewTextBox(fraLogin, QStringLiteral("txtDB"), QStringLiteral("データベース名"));
    txtUser = F_NewTextBox(fraLogin, QStringLiteral("txtUser"), QStringLiteral("ログイン名"));
    txtPass = F_NewTextBox(fraLogin, QStringLiteral("txtPass"), QStringLiteral("パスワード"));
    txtPass->setEchoMode(QLineEdit::Password);
    auto* starStyle = new StarPasswordStyle();
    starStyle->setParent(txtPass);
    txtPass->setStyle(starStyle);
    optMode[0] = new QRadioButton(QStringLiteral("Windows 認証"), fraLogin);
    optMode[0]->setObjectName(QStringLiteral("optMode0"));
    optMode[1] = new QRadioButton(QStringLiteral("SQL Server 認証"), fraLogin);
    optMode[1]->setObjectName(QStringLiteral("optMode1"));
    optMode[0]->setChecked(true);
    chkSavePass = F_NewCheckBox(fraLogin, QStringLiteral("chkSavePass"), QStringLiteral("パスワードも保存する"),
                                QStringLiteral("パスワードも保存する場合はチェックして下さい"));
    chkShowPass = F_NewCheckBox(fraLogin, QStringLiteral("chkShowPass"), QStringLiteral("パスワードを隠さない"),
                                QStringLiteral("パスワードを隠さずに表示する場合はチェックして下さい"));

    chkEncrypt = new QCheckBox(QStringLiteral("暗号化して接続する"), fraLogin);
    chkEncrypt->setObjectName(QStringLiteral("chkEncrypt"));
    chkEncrypt->setToolTip(QStringLiteral("通信を暗号化して接続する場合はチェックして下さい"));
    chkTrustCert = new QCheckBox(QStringLiteral("サーバー証明書を検証しない"), fraLogin);
    chkTrustCert->setObjectName(QStringLiteral("chkTrustCert"));
    chkTrustCert->setToolTip(QStringLiteral("自己署名の証明書などを検証せずに受け入れる場合はチェックして下さい"));

    auto* fields = new QGridLayout(fraLogin);
    const auto addRow = [&](int row, const QString& caption, QLineEdit* box) {
        auto* label = new QLabel(caption, fraLogin);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
    };
    addRow(0, QStringLiteral("接続名"), txtName);
    addRow(1, QStringLiteral("サーバー名"), txtServer);
    addRow(2, QStringLiteral("DB名"), txtDB);
    auto* modes = new QHBoxLayout();
    modes->addWidget(optMode[0]);
    modes->addWidget(optMode[1]);
    modes->addStretch();
    fields->addLayout(modes, 3, 0, 1, 2);
    addRow(4, QStringLiteral("ログイン名"), txtUser);
    addRow(5, QStringLiteral("パスワード"), txtPass);
    fields->addWidget(chkSavePass, 6, 1);
    fields->addWidget(chkShowPass, 7, 1);
    fields->addWidget(chkEncrypt, 8, 1);
    fields->addWidget(chkTrustCert, 9, 1);
    fields->setColumnMinimumWidth(1, 220);
    fields->setRowStretch(10, 1);

    cmdSave =
        F_NewButton(central, QStringLiteral("cmdSave"), QStringLiteral("保存"), QStringLiteral("接続内容を保存します"));
    cmdOK = F_NewButton(central, QStringLiteral("cmdOK"), QStringLiteral("接続"),
                        QStringLiteral("選択中のデータベースに接続します"));
    cmdOK->setDefault(true);
    for (QPushButton* button : {cmdSave, cmdOK}) button->setMinimumSize(96, 28);
    auto* mainButtons = new QHBoxLayout();
    mainButtons->addStretch();
    mainButtons->addWidget(cmdSave);
    mainButtons->addWidget(cmdOK);

    auto* fieldColumn = new QVBoxLayout();
    fieldColumn->addWidget(fraLogin, 1);
    fieldColumn->addLayout(mainButtons);

    auto* layout = new QHBoxLayout(central);
    layout->addLayout(listColumn);
    layout->addLayout(fieldColumn, 1);

    for (QLineEdit* box : {txtName, txtServer, txtDB, txtUser, txtPass}) {
        paintBase(box, Qt::white);
        box->installEventFilter(this);
    }

    const std::initializer_list<QWidget*> tabOrder = {
        lstLogin,   cmdUp,   cmdDown, cmdCopy,     cmdPaste,    cmdDelete,  txtName,      txtServer, txtDB, optMode[0],
        optMode[1], txtUser, txtPass, chkSavePass, chkShowPass, chkEncrypt, chkTrustCert, cmdSave,   cmdOK};
    for (auto it = tabOrder.begin(); it + 1 != tabOrder.end(); ++it) setTabOrder(*it, *(it + 1));

    S_BuildMenus();

    connect(lstLogin, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) S_SelectRow(row);
    });
    connect(lstLogin, &QListWidget::itemDoubleClicked, this, [this] { S_Connect(); });
    connect(lstLogin, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnuPopup->exec(lstLogin->viewport()->mapToGlobal(pos)); });
    connect(cmdUp, &QPushButton::clicked, this, &frmLogin::S_MoveUp);
    connect(cmdDown, &QPushButton::clicked, this, &frmLogin::S_MoveDown);
    connect(cmdCopy, &QPushButton::clicked, this, &frmLogin::S_Copy);
    connect(cmdPaste, &QPushButton::clicked, this, &frmLogin::S_Paste);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLogin::S_Delete);
    connect(cmdSave, &QPushButton::clicked, this, &frmLogin::S_Save);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::S_Connect);
    for (QRadioButton* option : optMode) connect(option, &QRadioButton::clicked, this, &frmLogin::S_ApplyMode);
    connect(chkEncrypt, &QCheckBox::toggled, this, [this](bool blnOn) { chkTrustCert->setEnabled(blnOn); });
    connect(chkShowPass, &QCheckBox::toggled, this,
            [this](bool blnShow) { txtPass->setEchoMode(blnShow ? QLineEdit::Normal : QLineEdit::Password); });
    connect(chkSavePass, &QCheckBox::clicked, this, [](bool blnChecked) {
        F_WriteIni(kIniSectionOption, QStringLiteral("SavePass"),
                   blnChecked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), gstrIniPath);
    });
    // As a default button: Enter presses the command button that has the
    // focus, and connects otherwise.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                button && button != cmdOK && button->window() == this && button->isEnabled())
                button->click();
            else
                S_Connect();
        });

    S_ApplyMode();
}

frmLogin::~frmLogin() { delete m_main.data(); }

void frmLogin::S_BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->addAction(QStringLiteral("MDACのバージョン(&M)"), this, [this] {
        F_MsgBox(this,
                 QStringLiteral("お使いのマシンにインストールされている MDAC のバージョンは ") + gstrAdoVersion +
                     QStringLiteral(" です。"),
                 MsgIcon::Information);
    });
    file->addSeparator();
    file->addAction(QStringLiteral("終了(&X)"), this, &QWidget::close);

    QAction* option = menuBar()->addAction(QStringLiteral("オプション画面表示(&O)"));
    connect(option, &QAction::triggered, this, [this] { F_OpenScreen(QStringLiteral("frmOption"), {this}); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&I)"));
    help->addAction(QStringLiteral("リードミー(&R)"), this,
                    [this] { S_ShowHelpText(this, QStringLiteral("Readme_S.txt")); });
    QAction* helpText = help->addAction(QStringLiteral("ヘルプ(&H)"), this,
                                        [this] { S_ShowHelpText(this, QStringLiteral("Help_S.txt")); });
    helpText->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("更新履歴(&A)"), this,
                    [this] { S_ShowHelpText(this, QStringLiteral("History_S.txt")); });
    help->addAction(QStringLiteral("バージョン情報(&I)"), this,
                    [this] { F_OpenScreen(QStringLiteral("frmVersion"), {this}); });

    // The pop-up of the list never appears in the menu bar.
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopup->addAction(QStringLiteral("上へ移動(&U)"), this, &frmLogin::S_MoveUp);
    mnuPopup->addAction(QStringLiteral("下へ移動(&D)"), this, &frmLogin::S_MoveDown);
    mnuPopup->addSeparator();
    mnuPopup->addAction(QStringLiteral("コピー(&C)"), this, &frmLogin::S_Copy);
    mnuPopup->addAction(QStringLiteral("貼り付け(&P)"), this, &frmLogin::S_Paste);
    mnuPopup->addAction(QStringLiteral("削除"), this, &frmLogin::S_Delete);
}

bool frmLogin::F_Load(StartUpSettings settings) {
    settings.prepareLoginScreen = [this] {
        S_Prepare();
        return true;
    };
    settings.placeLoginScreen = [this] {
        S_Place();
        return true;
    };
    m_blnStarted = F_StartUpShown(settings) == StartUpResult::Started;
    return m_blnStarted;
}

void frmLogin::S_Prepare() {
    setWindowTitle(gstrTitle);
    chkSavePass->setChecked(F_ReadIni(kIniSectionOption, QStringLiteral("SavePass"), QStringLiteral("FALSE"),
                                      gstrIniPath) == QStringLiteral("TRUE"));
    S_FillList(0);
}

void frmLogin::S_Place() {
    adjustSize();
    S_LoadWindowPlacement(this, kPlaceLogin);
}

void frmLogin::closeEvent(QCloseEvent* event) {
    if (m_blnStarted) {
        // A secret that only the copy buffer still held ends with it.
        if (m_copy) S_ReleasePass(m_copy->strPass, F_OtherPasses(-1));
        S_EndProgramShown();
        S_SaveWindowPlacement(this, kPlaceLogin);
        m_blnStarted = false;
    }
    event->accept();
    emit programEnded();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            paintBase(box, event->type() == QEvent::FocusIn ? kFocusColour : QColor(Qt::white));
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmLogin::S_ApplyMode() {
    const bool blnSql = optMode[1]->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{txtUser, txtPass, chkSavePass}) widget->setEnabled(blnSql);
    const QColor colour = blnSql ? QColor(Qt::white) : palette().color(QPalette::Window);
    paintBase(txtUser, colour);
    paintBase(txtPass, colour);
    chkTrustCert->setEnabled(chkEncrypt->isChecked());
}
