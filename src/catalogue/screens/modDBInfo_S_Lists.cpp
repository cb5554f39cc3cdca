/*
 * Fills combo and list boxes from catalogue queries through ListTarget, which keeps painting off
 * and combo signals blocked between Begin and End. Each filler runs its query inside
 * F_TryCatalogue, so a failure comes back as a value instead of escaping. The target is always
 * ended before any message, so the box paints again and its signals are back on while the message
 * shows. S_AddUsers falls back to the all-users line alone, while the login and database fillers
 * show the error box, log it and return -1. S_AddViewColumns alone lets AdoError reach its caller.
 */
#include "catalogue/modDBInfo_S_Walk.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "connection/AdoCommand.h"
#include "connection/AdoConnection.h"
#include "connection/AdoRecordset.h"
#include "controls/DialogSeam.h"
#include "services/modExeSQL_S.h"
#include "services/modSession.h"

#include <QComboBox>

namespace {

// An empty result, BOF or EOF at the start, adds nothing; otherwise every row is read from the
// first one on.
void addRows(AdoRecordset& rs, const QString& strField, ListTarget& target) {
    if (rs.IsBOF() || rs.IsEOF()) return;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        target.AddItem(rs.Field(strField).Value().toString());
        rs.MoveNext();
    }
}

// sp_helplogins and sp_databases: the first result set of the command on gcnDB.
short addProcedureRows(QComboBox* cbo, const QString& strCommand, const QString& strField) {
    ListTarget target(cbo);
    // Begin(true) clears the box and keeps index -1, so End leaves nothing selected.
    target.Begin(true);
    const auto failure = F_TryCatalogue([&] {
        AdoCommand command;
        command.SetActiveConnection(gcnDB);
        command.SetCommandText(strCommand);
        const std::unique_ptr<AdoRecordset> rs = command.Execute();
        addRows(*rs, strField, target);
        rs->Close();
    });
    // Ended before the failure is looked at, so the box is unblocked and repainted in both cases.
    target.End();
    if (failure) {
        S_ShowFailure(cbo->window(), *failure);
        S_WriteErrorLog(QString::number(failure->number), failure->description);
        return -1;
    }
    if (cbo->count() > 0) cbo->setCurrentIndex(0);
    return 0;
}

}  // namespace

void S_AddUsers(QComboBox* cboUser) {
    ListTarget target(cboUser);
    target.Begin(true);
    target.AddItem(kAllUsers);
    const auto failure = F_TryCatalogue([&] {
        AdoRecordset rs;
        // On the session's own link when there is one, as the object lists are: no login of its own.
        if (gcnDB && gcnDB->IsOpen())
            rs.Open(F_UserListSQL(), *gcnDB);
        else
            rs.Open(F_UserListSQL(), gstrConnect);
        addRows(rs, QStringLiteral("NAME"), target);
        rs.Close();
    });
    // A failure midway would leave a partial list, so it is reduced to the all-users line, which
    // index 0 then selects.
    if (failure) {
        target.Clear();
        target.AddItem(kAllUsers);
    }
    target.End();
    int selected = 0;
    if (!failure) {
        // Both sides are upper-cased, so a default owner of "dbo" matches a line "DBO"; with no
        // match, or after a failure, index 0 (all users) stays.
        const QString owner = gstrDefaultOwner.toUpper();
        for (int i = 0; i < cboUser->count(); ++i) {
            if (cboUser->itemText(i).toUpper() == owner) {
                selected = i;
                break;
            }
        }
    }
    // Selecting raises the screen's owner change, which refreshes its list.
    cboUser->setCurrentIndex(selected);
    if (failure) F_MsgBox(cboUser->window(), QStringLiteral("ユーザ情報の取得に失敗しました！"));
}

ListObject F_ObjectOfLine(const ListTarget& target, int intIndex) { return target.Data(intIndex).value<ListObject>(); }

// Begin(false) keeps the lines already there and, for a combo box, its selection; only the probe's
// field list is read, not its rows.
void S_AddColumnNames(const ObjectName& object, ListTarget target) {
    target.Begin(false);
    const auto failure = F_TryCatalogue([&] {
        AdoRecordset rs;
        rs.Open(F_ColumnProbeSQL(object), gstrConnect);
        for (int i = 0; i < rs.FieldCount(); ++i) target.AddItem(rs.FieldInfo(i).name);
        rs.Close();
    });
    target.End();
    if (failure) F_MsgBox(target.Widget()->window(), QStringLiteral("カラム情報の取得に失敗しました！"));
}

// There is no Begin and End here, so painting and signals stay as the caller left them, and a
// throw after the heading leaves that line added. For table "Orders" with alias "o", the heading
// is "Orders o" and each prefix is built from "o"; without an alias, both use "Orders".
void S_AddViewColumns(ListTarget target, const ObjectName& table, const QString& strAlias) {
    // The heading line names the table as the view's FROM does, without owner.
    target.AddItem(strAlias.isEmpty() ? table.name : table.name + u' ' + strAlias);
    AdoRecordset rs;
    rs.Open(F_ColumnProbeSQL(table), gstrConnect);
    // The view's FROM names the table without owner, as the prefix does.
    const QString prefix = F_AddBracket(strAlias.isEmpty() ? table.name : strAlias) + u'.';
    for (int i = 0; i < rs.FieldCount(); ++i) target.AddItem(prefix + F_AddBracket(rs.FieldInfo(i).name));
    rs.Close();
}

short F_AddLogins(QComboBox* cboLogin) {
    return addProcedureRows(cboLogin, QStringLiteral("EXEC sp_helplogins"), QStringLiteral("LoginName"));
}

short F_AddDatabases(QComboBox* cboDB) {
    return addProcedureRows(cboDB, QStringLiteral("EXEC sp_databases"), QStringLiteral("DATABASE_NAME"));
}
