/*
 * A modal picker over the shared history arrays. S_Fill lists each used slot as one line,
 * selecting a row previews that slot's statement, and Select or a double-click sets the answer and
 * closes, which F_LoadForm then returns. Rows match slots one for one, which S_Delete keeps by
 * removing the slot and the row together.
 */
#include "console/screens/frmHistory.h"

#include "console/modHistory.h"
#include "console/modTextConvert.h"
#include "services/modPlacement.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

frmHistory::frmHistory(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setupUi(this);
    // A list of fallbacks, which a .ui font cannot name.
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    setFont(font);

    m_twips.S_PlaceAsDesigned(this);
    setFixedSize(m_twips.px(7635), m_twips.px(5595));
    cmdExe = {cmdExe0, cmdExe1, cmdExe2};

    connect(lstData, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row <= gintHistoryMax) txtSQL->setPlainText(F_EditorText(gstrHistory[size_t(row)]));
    });
    connect(lstData, &QListWidget::itemDoubleClicked, this, [this] { S_Select(); });
    connect(cmdExe[0], &QPushButton::clicked, this, [this] { S_Select(); });
    connect(cmdExe[1], &QPushButton::clicked, this, [this] { S_Delete(); });
    connect(cmdExe[2], &QPushButton::clicked, this, &QDialog::reject);
}

QString frmHistory::F_LoadForm(QWidget* owner, const QString& strSQL) {
    frmHistory picker(owner);
    picker.S_Fill(strSQL);
    picker.exec();
    return picker.answer();
}

void frmHistory::S_Fill(const QString& strSQL) {
    m_answer = strSQL;
    lstData->clear();
    for (int i = 0; i <= gintHistoryMax && i < kHistorySlots; ++i) {
        QString line = gstrHistory[size_t(i)];
        // CR LF becomes a space so that each entry fills one list line; the stored entry keeps its
        // breaks.
        lstData->addItem(line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
    txtSQL->clear();
    // Selecting row 0 fires currentRowChanged, which fills the preview with the newest entry.
    if (lstData->count() > 0) lstData->setCurrentRow(0);
}

void frmHistory::S_Select() {
    const int row = lstData->currentRow();
    // Nothing happens unless a row is both current and selected, which is not the case right after
    // a delete.
    if (row < 0 || !lstData->currentItem() || !lstData->currentItem()->isSelected()) return;
    m_answer = gstrHistory[size_t(row)];
    accept();
}

void frmHistory::S_Delete() {
    const int row = lstData->currentRow();
    if (row < 0 || !lstData->currentItem() || !lstData->currentItem()->isSelected()) return;
    S_DeleteHistory(row);
    {
        // Signals are blocked so the removal does not preview a neighbouring entry; the preview
        // keeps the deleted text until another row is picked.
        const QSignalBlocker quiet(lstData);
        delete lstData->takeItem(row);
        lstData->setCurrentRow(-1);
        lstData->clearSelection();
    }
}
