/*
 * Builds the login window: a list of saved login profiles with move, copy, paste and delete
 * commands, fields for server, database, user and password, and a choice of two login modes. The
 * window starts through F_Load, which hands F_StartUpShown the preparing and placing steps. Its
 * close event ends the program's shown state only when that start succeeded. Menus, a context menu
 * for the list and an Enter shortcut lead to the same slots as the buttons.
 */
#include "connection/screens/frmLogin.h"

#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "connection/modPassword.h"
#include "controls/DialogSeam.h"
#include "controls/modHelpText.h"
#include "services/modPlacement.h"
#include "services/modScreens.h"
#include "services/screens/modPlacementWidget.h"
#include "services/screens/modStartUpShown.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace {
const QColor kFocusColour(255, 255, 100);

// Makes the password box show '*' for each hidden character instead of the style's default mask.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

enum class Glyph { Copy, Paste, Delete };

// Draws each 16-by-16 icon in code, with antialiasing off so the one-pixel lines stay sharp.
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

// Changes only the Base colour, the background of a text box, and keeps the rest of its palette.
void paintBase(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}
}  // namespace

frmLogin::frmLogin(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    // optMode[1] is the mode S_ApplyMode treats as the SQL login.
    optMode = {optMode0, optMode1};
    cmdCopy->setIcon(drawIcon(Glyph::Copy));
    cmdPaste->setIcon(drawIcon(Glyph::Paste));
    cmdDelete->setIcon(drawIcon(Glyph::Delete));
    auto* starStyle = new StarPasswordStyle();
    // setStyle does not take ownership, so parenting the style to the box deletes it along with
    // the box.
    starStyle->setParent(txtPass);
    txtPass->setStyle(starStyle);

    for (QLineEdit* box : {txtName, txtServer, txtDB, txtUser, txtPass}) {
        paintBase(box, Qt::white);
        // The filter lets eventFilter recolour the box as it gains and loses focus.
        box->installEventFilter(this);
    }

    S_BuildMenus();

    connect(lstLogin, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged reports -1 when the list has no current row, as while it is being
        // cleared; that row is skipped.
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
    // Toggled does not fire for the initial state, so S_ApplyMode at the end of the constructor
    // sets it once.
    connect(chkEncrypt, &QCheckBox::toggled, this, [this](bool blnOn) { chkTrustCert->setEnabled(blnOn); });
    connect(chkShowPass, &QCheckBox::toggled, this,
            [this](bool blnShow) { txtPass->setEchoMode(blnShow ? QLineEdit::Normal : QLineEdit::Password); });
    // Reacts to clicked, not toggled, so the setChecked in S_Prepare does not write the value
    // back; only a click saves it to the settings file.
    connect(chkSavePass, &QCheckBox::clicked, this, [](bool blnChecked) {
        F_WriteIni(kIniSectionOption, QStringLiteral("SavePass"),
                   blnChecked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), gstrIniPath);
    });
    // As a default button: Enter presses the command button that has the
    // focus, and connects otherwise.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            // cmdOK is left out, so Enter on it goes straight to S_Connect. Focus on a disabled
            // button, or on a button in another window, also leads to S_Connect.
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
    // The captions are Japanese with & mnemonics; the help entries open text files by name through
    // S_ShowHelpText.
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
    connect(option, &QAction::triggered, this, [this] { F_OpenScreen(kScreenOption, {.parent = this}); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&I)"));
    help->addAction(QStringLiteral("リードミー(&R)"), this,
                    [this] { S_ShowHelpText(this, QStringLiteral("Readme_S.txt")); });
    QAction* helpText = help->addAction(QStringLiteral("ヘルプ(&H)"), this,
                                        [this] { S_ShowHelpText(this, QStringLiteral("Help_S.txt")); });
    helpText->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("更新履歴(&A)"), this,
                    [this] { S_ShowHelpText(this, QStringLiteral("History_S.txt")); });
    help->addAction(QStringLiteral("バージョン情報(&I)"), this,
                    [this] { F_OpenScreen(kScreenVersion, {.parent = this}); });

    // The pop-up of the list never appears in the menu bar.
    mnuPopup = new QMenu(this);
    // The popup is shown by the list's customContextMenuRequested handler, at the click point
    // mapped from viewport to screen coordinates.
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuPopup->addAction(QStringLiteral("上へ移動(&U)"), this, &frmLogin::S_MoveUp);
    mnuPopup->addAction(QStringLiteral("下へ移動(&D)"), this, &frmLogin::S_MoveDown);
    mnuPopup->addSeparator();
    mnuPopup->addAction(QStringLiteral("コピー(&C)"), this, &frmLogin::S_Copy);
    mnuPopup->addAction(QStringLiteral("貼り付け(&P)"), this, &frmLogin::S_Paste);
    mnuPopup->addAction(QStringLiteral("削除"), this, &frmLogin::S_Delete);
}

bool frmLogin::F_Load(StartUpSettings settings) {
    // F_StartUpShown runs these two steps; each always reports success.
    settings.prepareLoginScreen = [this] {
        S_Prepare();
        return true;
    };
    settings.placeLoginScreen = [this] {
        S_Place();
        return true;
    };
    // Only a start that reports Started arms the shutdown work in closeEvent.
    m_blnStarted = F_StartUpShown(settings) == StartUpResult::Started;
    return m_blnStarted;
}

void frmLogin::S_Prepare() {
    setWindowTitle(gstrTitle);
    // Only an exact "TRUE" checks the box; a missing key reads as "FALSE".
    chkSavePass->setChecked(F_ReadIni(kIniSectionOption, QStringLiteral("SavePass"), QStringLiteral("FALSE"),
                                      gstrIniPath) == QStringLiteral("TRUE"));
    S_FillList(0);
}

void frmLogin::S_Place() {
    // Sizing first gives the window its natural size, which a saved placement then overrides.
    adjustSize();
    S_LoadWindowPlacement(this, kPlaceLogin);
}

void frmLogin::closeEvent(QCloseEvent* event) {
    if (m_blnStarted) {
        // A secret that only the copy buffer still held ends with it.
        if (m_copy) S_ReleasePass(m_copy->strPass, F_OtherPasses(-1));
        S_EndProgramShown();
        S_SaveWindowPlacement(this, kPlaceLogin);
        // Clearing the flag keeps a second close from repeating the shutdown and saving the
        // placement again.
        m_blnStarted = false;
    }
    event->accept();
    // programEnded is emitted on every close, started or not.
    emit programEnded();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            paintBase(box, event->type() == QEvent::FocusIn ? kFocusColour : QColor(Qt::white));
    }
    // Passing the event on keeps the boxes' own focus handling.
    return QMainWindow::eventFilter(watched, event);
}

void frmLogin::S_ApplyMode() {
    const bool blnSql = optMode[1]->isChecked();
    // In the other mode, the user box, the password box and the save-password box are disabled,
    // and the two text boxes take the window colour.
    for (QWidget* widget : std::initializer_list<QWidget*>{txtUser, txtPass, chkSavePass}) widget->setEnabled(blnSql);
    const QColor colour = blnSql ? QColor(Qt::white) : palette().color(QPalette::Window);
    paintBase(txtUser, colour);
    paintBase(txtPass, colour);
    // The certificate option stays usable only while encryption is checked.
    chkTrustCert->setEnabled(chkEncrypt->isChecked());
}
