/*
 * Edits one column definition line in a modal dialog. S_Prepare splits the incoming line into
 * name, type, length, scale, not-null, default and unique fields; S_Register checks the edited
 * fields and joins them back into m_answer before accepting. S_SelectType runs on every type
 * change and rebuilds the length up-down for that type's range, enabling the length and scale
 * boxes only when the type takes them. m_answer starts as the incoming line, so cancel or close
 * hands it back unchanged. The event filter turns Enter into a focus move and tints the focused
 * field.
 */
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Tint for the focused field; on focus out check boxes go back to the form's window colour and
// text or combo boxes to white.
const QColor kFocusColour(255, 255, 100);

// Changes one colour role in the widget's own palette and leaves its other roles and other widgets
// as they were.
void paintBase(QWidget* widget, const QColor& colour, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}  // namespace

frmColumn::frmColumn(QWidget* parent) : QDialog(parent), m_upDowns(std::make_unique<clsControl>()) {
    setupUi(this);
    lblSub = {lblSub0, lblSub1, lblSub2, lblSub3, lblSub4, lblSub5, lblSub6};
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtFieldName->setMaxLength(kMaxNameBytes);
    for (const typColumnType& type : F_ColumnTypes()) cboType->addItem(QLatin1String(type.name));
    // Taken before any up-down is attached, so S_SelectType can put the box back to this width
    // each time it rebuilds the length up-down.
    m_lenWidth = txtLen->width();

    const QColor formColour = palette().color(QPalette::Window);
    // Auto-fill is needed for a check box to paint its Window colour, which the focus tint then
    // changes.
    for (QCheckBox* box : {chkNotNull, chkUnique}) {
        box->setAutoFillBackground(true);
        paintBase(box, formColour, QPalette::Window);
    }
    // Only these widgets get the Enter-to-next-field handling and the focus tint.
    for (QWidget* widget : std::initializer_list<QWidget*>{txtFieldName, cboType, txtLen, txtKeta, chkNotNull,
                                                           txtDefault, chkUnique, cmdExe, cmdCancel})
        widget->installEventFilter(this);

    connect(cboType, &QComboBox::currentIndexChanged, this, &frmColumn::S_SelectType);
    connect(cmdExe, &QPushButton::clicked, this, &frmColumn::S_Register);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The scale up-down is made once here, while the length up-down is rebuilt on each type
    // change.
    m_ketaUpDown = m_upDowns->F_UpDownCreate(this, txtKeta, 38, 0, 0, false);
    // Called directly because the combo got its items before the signal was connected, so no
    // change signal reached S_SelectType.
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
    // Resetting to type 0 and calling S_SelectType directly restores the length boxes even when
    // index 0 was already current and no signal fires.
    cboType->setCurrentIndex(0);
    S_SelectType(0);
    // With no line the fields keep their reset state and m_answer stays empty.
    if (strAttr.isEmpty()) return;
    const typColumnInput input = F_ParseColumnLine(strAttr);
    txtFieldName->setText(input.strName);
    // Set before the length is written, so anything the type change does to the length box comes
    // before the parsed value.
    cboType->setCurrentIndex(input.intType);
    txtLen->setText(QString::number(input.lngLength));
    // The scale is written only for types that take one.
    if (F_ColumnTypes()[input.intType].blnScale) txtKeta->setText(QString::number(input.lngScale));
    chkNotNull->setChecked(input.blnNotNull);
    txtDefault->setText(input.strDefault);
    chkUnique->setChecked(input.blnUnique);
    // A type that takes no length shows 0 in its disabled box instead of the parsed length.
    if (!txtLen->isEnabled()) txtLen->setText(QStringLiteral("0"));
}

void frmColumn::S_SelectType(int intType) {
    // Guards against -1, which the combo reports when it has no current item, and against indexing
    // past the type table.
    if (intType < 0 || intType >= kColumnTypeCount) return;
    const typColumnType& type = F_ColumnTypes()[intType];
    // Both boxes start disabled with the plain label, then the type's flags enable what it takes.
    txtLen->setEnabled(false);
    txtKeta->setEnabled(false);
    lblSub[2]->setText(QStringLiteral("長さ"));
    // The old up-down goes before a new one is attached, so the length box never carries two.
    m_upDowns->S_UpDownDestroy(m_lenUpDown);
    txtLen->setFixedWidth(m_lenWidth);
    m_lenUpDown = m_upDowns->F_UpDownCreate(this, txtLen, type.intMax, type.intMin, F_DefaultLength(intType), false);
    txtLen->setEnabled(type.blnLength);
    if (type.blnScale) {
        txtKeta->setEnabled(true);
        lblSub[2]->setText(QStringLiteral("精度/桁"));
    }
}

// Checks run in order and stop at the first refusal, which leaves the dialog open and m_answer
// untouched.
void frmColumn::S_Register() {
    if (const MaybeFailure refusal = F_CheckColumnName(txtFieldName->text())) {
        F_MsgBox(this, refusal->description);
        return;
    }
    if (!F_CheckObjectName(this, trimSpaces(txtFieldName->text()), 2)) return;
    const int intType = cboType->currentIndex();
    long lngLength = 0;
    long lngScale = 0;
    // Fills lngLength and lngScale through its reference arguments; the default is checked only
    // after the size passes.
    MaybeFailure refusal = F_CheckColumnSize(intType, txtLen->text(), txtKeta->text(), lngLength, lngScale);
    if (!refusal) refusal = F_CheckDefault(intType, txtDefault->text());
    if (refusal) {
        F_MsgBox(this, refusal->description);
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
        // Return or Enter moves focus forward, Shift backward, and is swallowed, so it never
        // reaches the dialog as a key press.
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
    // Every event, tinted or not, except the swallowed Enter, still goes on to the base handler.
    return QDialog::eventFilter(watched, event);
}

// The dialog lives only for this call; the callback gets the edited line, or the incoming one
// after cancel, and the call always reports success.
bool F_OpenColumn(const ColumnRequest& request) {
    frmColumn screen(request.parent);
    const QString strLine = screen.F_ShowForm(request.attr, false);
    if (request.answer) request.answer(strLine);
    return true;
}
