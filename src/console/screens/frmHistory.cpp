#include "console/screens/frmHistory.h"

#include "console/modHistory.h"
#include "services/modPlacement.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <cmath>

namespace {

QString toBox(const QString& strText) {
    QString text = strText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.remove(u'\r');
}

}  // namespace

frmHistory::frmHistory(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("SQL文実行履歴"));
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    setFont(font);

    const std::array<QString, 3> captions{QStringLiteral("選択(&S)"), QStringLiteral("削除(&D)"),
                                          QStringLiteral("キャンセル(&C)")};
    for (size_t i = 0; i < cmdExe.size(); ++i) {
        cmdExe[i] = new QPushButton(captions[i], this);
        cmdExe[i]->setObjectName(QStringLiteral("cmdExe%1").arg(i));
        cmdExe[i]->setGeometry(m_twips.px(60 + int(i) * 1800), m_twips.px(120), m_twips.px(1695), m_twips.px(375));
    }
    cmdExe[0]->setDefault(true);
    lstData = new QListWidget(this);
    lstData->setObjectName(QStringLiteral("lstData"));
    lstData->setGeometry(m_twips.px(60), m_twips.px(540), m_twips.px(7515), m_twips.px(2220));
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setGeometry(m_twips.px(60), m_twips.px(2820), m_twips.px(7515), m_twips.px(2715));
    txtSQL->setReadOnly(true);
    txtSQL->setEnabled(false);
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedSize(m_twips.px(7635), m_twips.px(5595));

    connect(lstData, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row <= gintHistoryMax) txtSQL->setPlainText(toBox(gstrHistory[size_t(row)]));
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
        lstData->addItem(line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    }
    txtSQL->clear();
    if (lstData->count() > 0) lstData->setCurrentRow(0);
}

void frmHistory::S_Select() {
    const int row = lstData->currentRow();
    if (row < 0 || !lstData->currentItem() || !lstData->currentItem()->isSelected()) return;
    m_answer = gstrHistory[size_t(row)];
    accept();
}

void frmHistory::S_Delete() {
    const int row = lstData->currentRow();
    if (row < 0 || !lstData->currentItem() || !lstData->currentItem()->isSelected()) return;
    S_DeleteHistory(row);
    {
        const QSignalBlocker quiet(lstData);
        delete lstData->takeItem(row);
        lstData->setCurrentRow(-1);
        lstData->clearSelection();
    }
}
