#include "schema/screens/frmColumn.h"

#include "basics/clsString.h"
#include "controls/DialogSeam.h"
#include "controls/clsControl.h"
#include "schema/modColumnDef.h"
#include "schema/screens/modObjectName_Shown.h"
#include "services/modScreenNames.h"
#include "services/modScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kFocusColour(255, 255, 100);
constexpr int kBoxWidth = 90;

void paintBase(QWidget* widget, const QColor& colour, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(kBoxWidth);
    return box;
}
}  // namespace

frmColumn::frmColumn(QWidget* parent) : QDialog(parent), m_upDowns(std::make_unique<clsControl>()) {
    setObjectName(QStringLiteral("frmColumn"));
    setWindowTitle(QStringLiteral("カラム定義"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    const QStringList captions{QStringLiteral("カラム名"), QStringLiteral("データ型"),
                               QStringLiteral("長さ"),     QStringLiteral("以下は必要であれば設定して下さい"),
                               QStringLiteral("DEFAULT"),  QStringLiteral("NULL"),
                               QStringLiteral("UNIQUE")};
    for (int i = 0; i < 7; ++i) {
        lblSub[i] = new QLabel(captions[i], this);
        lblSub[i]->setObjectName(QStringLiteral("lblSub%1").arg(i));
    }
    txtFieldName = new QLineEdit(this);
    txtFieldName->setObjectName(QStringLiteral("txtFieldName"));
    txtFieldName->setMaxLength(kMaxNameBytes);
    txtFieldName->setMinimumWidth(260);
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    for (const typColumnType& type : F_ColumnTypes()) cboType->addItem(QLatin1String(type.name));
    txtLen = numberBox(this, "txtLen");
    m_lenWidth = txtLen->width();
    txtKeta = numberBox(this, "txtKeta");
    chkNotNull = new QCheckBox(QStringLiteral("NULLを許可しない"), this);
    chkNotNull->setObjectName(QStringLiteral("chkNotNull"));
    txtDefault = new QLineEdit(this);
    txtDefault->setObjectName(QStringLiteral("txtDefault"));
    txtDefault->setMaxLength(30);
    chkUnique = new QCheckBox(QStringLiteral("ユニーク(一意)に設定"), this);
    chkUnique->setObjectName(QStringLiteral("chkUnique"));
    cmdExe = new QPushButton(QStringLiteral("登録(&R)"), this);
    cmdExe->setObjectName(QStringLiteral("cmdExe"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* button : {cmdExe, cmdCancel}) button->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblSub[0], 0, 0);
    grid->addWidget(txtFieldName, 0, 1, 1, 3);
    grid->addWidget(lblSub[1], 1, 0);
    grid->addWidget(cboType, 1, 1, 1, 2);
    grid->addWidget(lblSub[2], 2, 0);
    grid->addWidget(txtLen, 2, 1);
    grid->addWidget(txtKeta, 2, 2);
    grid->setColumnStretch(3, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 4);
    grid->addWidget(lblSub[3], 4, 0, 1, 4);
    grid->addWidget(lblSub[5], 5, 0);
    grid->addWidget(chkNotNull, 5, 1, 1, 3);
    grid->addWidget(lblSub[4], 6, 0);
    grid->addWidget(txtDefault, 6, 1, 1, 3);
    grid->addWidget(lblSub[6], 7, 0);
    grid->addWidget(chkUnique, 7, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExe);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QColor formColour = palette().color(QPalette::Window);
    for (QCheckBox* box : {chkNotNull, chkUnique}) {
        box->setAutoFillBackground(true);
        paintBase(box, formColour, QPalette::Window);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{txtFieldName, cboType, txtLen, txtKeta, chkNotNull,
                                                           txtDefault, chkUnique, cmdExe, cmdCancel})
        widget->installEventFilter(this);

    connect(cboType, &QComboBox::currentIndexChanged, this, &frmColumn::S_SelectType);
    connect(cmdExe, &QPushButton::clicked, this, &frmColumn::S_Register);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ketaUpDown = m_upDowns->F_UpDownCreate(this, txtKeta, 38, 0, 0, false);
    S_SelectType(0);
}

frmColumn::~frmColumn() = default;

QString frmColumn::F_ShowForm(const QString& strAttr, bool /*blnUpdateDic*/) {
    S_Prepare(strAttr);
    exec();
    return m_answer;
}

void frmColumn::S_Prepare(const QString& strAttr) {
    m_answer = strAttr;
    cboType->setCurrentIndex(0);
    S_SelectType(0);
    if (strAttr.isEmpty()) return;
    const typColumnInput input = F_ParseColumnLine(strAttr);
    txtFieldName->setText(input.strName);
    cboType->setCurrentIndex(input.intType);
    txtLen->setText(QString::number(input.lngLength));
    if (F_ColumnTypes()[input.intType].blnScale) txtKeta->setText(QString::number(input.lngScale));
    chkNotNull->setChecked(input.blnNotNull);
    txtDefault->setText(input.strDefault);
    chkUnique->setChecked(input.blnUnique);
    if (!txtLen->isEnabled()) txtLen->setText(QStringLiteral("0"));
}

void frmColumn::S_SelectType(int intType) {
    if (intType < 0 || intType >= kColumnTypeCount) return;
    const typColumnType& type = F_ColumnTypes()[intType];
    txtLen->setEnabled(false);
    txtKeta->setEnabled(false);
    lblSub[2]->setText(QStringLiteral("長さ"));
    m_upDowns->S_UpDownDestroy(m_lenUpDown);
    txtLen->setFixedWidth(m_lenWidth);
    m_lenUpDown = m_upDowns->F_UpDownCreate(this, txtLen, type.intMax, type.intMin, F_DefaultLength(intType), false);
    txtLen->setEnabled(type.blnLength);
    if (type.blnScale) {
        txtKeta->setEnabled(true);
        lblSub[2]->setText(QStringLiteral("精度/桁"));
    }
}

void frmColumn::S_Register() {
    QString message = F_CheckColumnName(txtFieldName->text());
    if (!message.isEmpty()) {
        F_MsgBox(this, message);
        return;
    }
    if (!F_CheckObjectName(this, trimSpaces(txtFieldName->text()), 2)) return;
    const int intType = cboType->currentIndex();
    long lngLength = 0;
    long lngScale = 0;
    message = F_CheckColumnSize(intType, txtLen->text(), txtKeta->text(), lngLength, lngScale);
    if (message.isEmpty()) message = F_CheckDefault(intType, txtDefault->text());
    if (!message.isEmpty()) {
        F_MsgBox(this, message);
        return;
    }
    m_answer = F_BuildColumnLine(txtFieldName->text(), intType, lngLength, lngScale, chkNotNull->isChecked(),
                                 txtDefault->text(), chkUnique->isChecked());
    accept();
}

bool frmColumn::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (widget && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        if (qobject_cast<QCheckBox*>(widget))
            paintBase(widget, in ? kFocusColour : palette().color(QPalette::Window), QPalette::Window);
        else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
            paintBase(widget, in ? kFocusColour : QColor(Qt::white), QPalette::Base);
    }
    return QDialog::eventFilter(watched, event);
}

bool F_OpenColumn(const ScreenRequest& request) {
    frmColumn screen(request.parent);
    const QString strLine = screen.F_ShowForm(request.extra.value(kRequestAttr).toString(), false);
    if (request.answer) *request.answer = strLine;
    return true;
}
