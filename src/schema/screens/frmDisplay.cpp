/*
 * A modal, read-only viewer for a statement. S_Load keeps the full text for saving but shows
 * F_DisplayText's version of it with LF line ends. S_Display adds a blocking exec, and the save
 * button writes the kept text, not the shown one, to a chosen file.
 */
#include "schema/screens/frmDisplay.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modINI_Option.h"
#include "controls/DialogSeam.h"
#include "controls/clsFile.h"
#include "schema/modOutPut.h"
#include "services/modScreens.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Columns of the CREATE text line up only where a double-byte character is
// exactly two single-byte ones wide.
QFont statementFont() {
    QFont font(QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                           QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    // When none of the listed families exists, the TypeWriter hint leads Qt toward a fixed-pitch
    // face.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    return font;
}

}  // namespace

frmDisplay::frmDisplay(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtSQL->setFont(statementFont());
    QPalette palette = txtSQL->palette();
    // The edit area takes the button colour so it reads as not editable.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    txtSQL->setPalette(palette);

    connect(cmdSave, &QPushButton::clicked, this, &frmDisplay::cmdSave_Click);
    // Esc rejects the dialog, as the cancel button does.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDisplay::S_Load(const QString& strText, const QString& strTitle) {
    m_strText = strText;
    if (!strTitle.isEmpty()) setWindowTitle(strTitle);
    // What is shown can differ from m_strText; only m_strText is saved.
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
    // A write failure is shown as an exclamation box. The success note is skipped when gblnNoMsg
    // is set.
    if (const MaybeFailure failure = clsText().F_WriteText(path, m_strText, 0, true, gFileEncoding)) {
        F_MsgBox(this, clsText::F_FailureText(*failure), MsgIcon::Exclamation);
    } else if (!gblnNoMsg) {
        F_MsgBox(this, QStringLiteral("出力しました。"), MsgIcon::Information);
    }
}

bool F_OpenDisplay(const DisplayRequest& request) {
    // The screen lives on the stack: exec blocks until it closes, and it is destroyed on return.
    frmDisplay screen(request.parent);
    screen.S_Display(request.text, request.title);
    return true;
}
