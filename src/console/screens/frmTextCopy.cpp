/*
 * Lists the objects of one owner and kind, and for tables and views their columns, and pastes a
 * chosen name into the edit box given to S_ShowForm. S_ShowForm fills the owner and kind lists
 * with refreshing held off by m_filling and a signal blocker, then S_KindChanged refreshes once.
 * Changes of owner, kind or the system check box refresh the objects, and picking an object
 * refreshes the columns. The lists are filled by the catalogue's S_Add functions.
 */
#include "console/screens/frmTextCopy.h"

#include "basics/clsString.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "controls/WaitCursor.h"
#include "controls/clsForm.h"
#include "services/modPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <cmath>

namespace {

// Same order as F_KindItems, so a cboKind index is a Kind value.
enum Kind { Tables, Views, Indexes, Constraints, Procedures, Functions, Packages, PackageBodies, Triggers };

}  // namespace

frmTextCopy::frmTextCopy(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, true);
    // A list of fallbacks, which a .ui font cannot name.
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic")});
    font.setPointSize(9);
    setFont(font);

    m_twips.S_PlaceAsDesigned(this);
    setFixedSize(m_twips.px(5835), m_twips.px(2235));
    cmdPaste = {cmdPaste0, cmdPaste1};

    connect(cboUser, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) S_RefreshObjects();
    });
    connect(cboKind, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) S_KindChanged();
    });
    connect(chkSysTBL, &QCheckBox::toggled, this, [this] { S_RefreshObjects(); });
    connect(cboObject, &QComboBox::activated, this, [this] { S_RefreshColumns(); });
    connect(cmdPaste[0], &QPushButton::clicked, this, [this] {
        if (cboObject->count() > 0) S_PasteInto(m_target, cboObject->currentText());
    });
    connect(cmdPaste[1], &QPushButton::clicked, this, [this] {
        if (cboColumn->count() > 0) S_PasteInto(m_target, cboColumn->currentText());
    });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

const QStringList& frmTextCopy::F_KindItems() {
    static const QStringList items{
        QStringLiteral("テーブル"),   QStringLiteral("ビュー"),           QStringLiteral("インデックス"),
        QStringLiteral("制約"),       QStringLiteral("プロシージャ"),     QStringLiteral("ファンクション"),
        QStringLiteral("パッケージ"), QStringLiteral("パッケージボディ"), QStringLiteral("トリガー"),
    };
    return items;
}

QString frmTextCopy::F_ObjectText(int intKind, const QString& strLine) {
    switch (intKind) {
        case Indexes:
        case Triggers:
            // Index and trigger lines keep their first tab-separated field, and constraint lines
            // keep their second; for a constraint, A tab B gives B.
            return clsString().F_GetSplitData(strLine, QStringLiteral("\t"), 0);
        case Constraints:
            return clsString().F_GetSplitData(strLine, QStringLiteral("\t"), 1);
        default:
            return strLine;
    }
}

void frmTextCopy::S_PasteInto(QObject* target, const QString& strName) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        QTextCursor cursor = plain->textCursor();
        const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
        // The name goes in front of the selected text, which stays after it: with ab selected and
        // the name N, the box then holds Nab.
        cursor.insertText(strName + selected);
        plain->setTextCursor(cursor);
    } else if (auto* rich = qobject_cast<QTextEdit*>(target)) {
        QTextCursor cursor = rich->textCursor();
        const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
        cursor.insertText(strName + selected);
        rich->setTextCursor(cursor);
    } else if (auto* line = qobject_cast<QLineEdit*>(target)) {
        // QLineEdit::insert replaces the selection, so the same name-then-selection result holds.
        // Other target types get nothing.
        line->insert(strName + line->selectedText());
    }
}

void frmTextCopy::S_ShowForm(QObject* txtRef) {
    m_target = txtRef;
    // Held true while the owner list is filled, so its index changes do not each start a catalogue
    // lookup.
    m_filling = true;
    S_AddUsers(cboUser);
    {
        const QSignalBlocker quiet(cboKind);
        cboKind->clear();
        cboKind->addItems(F_KindItems());
        cboKind->setCurrentIndex(Tables);
    }
    m_filling = false;
    // Runs after m_filling is cleared: the one refresh for the newly filled lists, starting from
    // Tables.
    S_KindChanged();
    show();
    clsForm().F_SetFormTop(this, 0);
}

QString frmTextCopy::F_Owner() const {
    const QString owner = cboUser->currentText();
    // An empty choice and kAllUsers both become "*".
    return owner.isEmpty() || owner == kAllUsers ? QStringLiteral("*") : owner;
}

bool frmTextCopy::F_HasColumns() const { return cboKind->currentIndex() == Tables || cboKind->currentIndex() == Views; }

void frmTextCopy::S_KindChanged() {
    cboColumn->setEnabled(F_HasColumns());
    cmdPaste[1]->setEnabled(F_HasColumns());
    S_RefreshObjects();
}

void frmTextCopy::S_RefreshObjects() {
    const int kind = cboKind->currentIndex();
    // -1 when the kind list is empty.
    if (kind < 0) return;
    const QString owner = F_Owner();
    const bool blnSystem = chkSysTBL->isChecked();
    WaitCursor wait;
    cboObject->clear();
    cboColumn->clear();
    switch (kind) {
        case Tables:
            S_AddTables(cboObject, true, owner, blnSystem);
            break;
        case Views:
            S_AddViews(cboObject, true, owner, blnSystem);
            break;
        case Indexes:
            S_AddIndexes(cboObject, owner, blnSystem);
            break;
        case Constraints:
            S_AddConstraints(cboObject, owner, blnSystem);
            break;
        case Procedures:
            S_AddProcedures(cboObject, owner, blnSystem);
            break;
        case Functions:
            S_AddFunctions(cboObject, QStringLiteral("FUNCT"), owner, blnSystem);
            break;
        case Packages:
            S_AddFunctions(cboObject, QStringLiteral("PKGHD"), owner, blnSystem);
            break;
        case PackageBodies:
            S_AddFunctions(cboObject, QStringLiteral("PKGBD"), owner, blnSystem);
            break;
        case Triggers:
            S_AddTriggers(cboObject, owner, blnSystem);
            break;
    }
    if (cboObject->count() == 0) return;
    // Item texts are rewritten by F_ObjectText before the first item is chosen, so F_ObjectOfLine
    // is given the rewritten list.
    for (int i = 0; i < cboObject->count(); ++i) cboObject->setItemText(i, F_ObjectText(kind, cboObject->itemText(i)));
    cboObject->setCurrentIndex(0);
    // Only tables and views have columns; for other kinds the column list stays empty and
    // disabled.
    if (F_HasColumns()) {
        S_AddColumnNames(F_ObjectOfLine(cboObject, cboObject->currentIndex()).object, cboColumn);
        if (cboColumn->count() > 0) cboColumn->setCurrentIndex(0);
    }
}

void frmTextCopy::S_RefreshColumns() {
    WaitCursor wait;
    // Cleared first, so a kind without columns or an empty object list leaves the column list
    // empty.
    cboColumn->clear();
    if (!F_HasColumns() || cboObject->count() == 0) return;
    S_AddColumnNames(F_ObjectOfLine(cboObject, cboObject->currentIndex()).object, cboColumn);
    if (cboColumn->count() > 0) cboColumn->setCurrentIndex(0);
}
