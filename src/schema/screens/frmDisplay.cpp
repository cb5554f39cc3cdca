#include "schema/screens/frmDisplay.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "controls/DialogSeam.h"
#include "controls/clsFile.h"
#include "schema/modOutPut.h"
#include "services/modScreens.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("SQL文");

// Columns of the CREATE text line up only where a double-byte character is
// exactly two single-byte ones wide.
QFont statementFont() {
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    return font;
}

}  // namespace

frmDisplay::frmDisplay(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDisplay"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(720, 480);

    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setReadOnly(true);
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setFont(statementFont());
    QPalette palette = txtSQL->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtSQL->setPalette(palette);

    cmdSave = new QPushButton(QStringLiteral("保存(&S)"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdExit = new QPushButton(QStringLiteral("戻る(&X)"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtSQL);
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmDisplay::cmdSave_Click);
    // Esc rejects the dialog, as the cancel button does.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDisplay::S_Load(const QString& strText, const QString& strTitle) {
    m_strText = strText;
    if (!strTitle.isEmpty()) setWindowTitle(strTitle);
    QString shown = F_DisplayText(strText);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtSQL->setPlainText(shown);
}

void frmDisplay::S_Display(const QString& strText, const QString& strTitle) {
    S_Load(strText, strTitle);
    exec();
}

void frmDisplay::cmdSave_Click() {
    const QString path =
        clsFile().F_GetFileDialog(false, this, QStringLiteral("SQLファイル (*.sql)|*.sql|すべてのファイル|*.*"),
                                  QDir::currentPath(), QStringLiteral("SQLファイルに保存"), QStringLiteral("sql"));
    if (path.isEmpty()) return;
    const QString error = clsText().F_WriteText(path, m_strText, 0, true);
    if (!error.isEmpty()) {
        F_MsgBox(this, error, MsgIcon::Exclamation);
    } else if (!gblnNoMsg) {
        F_MsgBox(this, QStringLiteral("出力しました。"), MsgIcon::Information);
    }
}

bool F_OpenDisplay(const DisplayRequest& request) {
    frmDisplay screen(request.parent);
    screen.S_Display(request.text, request.title);
    return true;
}
