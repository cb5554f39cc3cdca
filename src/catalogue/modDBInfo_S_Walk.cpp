/*
 * Runs the catalogue queries for tables and views, indexes, constraints and modules, and hands
 * each row to a caller's callback as a small row struct. S_WalkQuery opens SQL on gstrConnect, and
 * S_WalkRecordset drives any open record set from its first row to EOF and then closes it; the
 * typed walks build on these and read columns by name. Errors pass up as exceptions, and
 * F_TryCatalogue wraps a whole walk to turn an AdoError or other std::exception into a Failure
 * value.
 */
#include "catalogue/modDBInfo_S_Walk.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "services/modSession.h"

#include <exception>

namespace {

// A null field value gives an empty string through QVariant::toString.
QString text(AdoRecordset& rs, const QString& field) { return rs.Field(field).Value().toString(); }

}  // namespace

void S_WalkRecordset(AdoRecordset& rs, const std::function<void(AdoRecordset&)>& onRow) {
    // MoveFirst is reached only when the set has a row; an empty set is still closed below.
    if (!rs.IsBOF() && !rs.IsEOF()) {
        rs.MoveFirst();
        while (!rs.IsEOF()) {
            onRow(rs);
            rs.MoveNext();
        }
    }
    rs.Close();
}

void S_WalkQuery(const QString& strSQL, const std::function<void(AdoRecordset&)>& onRow) {
    AdoRecordset rs;
    rs.Open(strSQL, gstrConnect);
    S_WalkRecordset(rs, onRow);
}

void S_WalkSchemaTables(bool blnViews, const QString& strOwner, bool blnSystem,
                        const std::function<void(const SchemaRow&)>& onRow) {
    // The schema rowset comes from gcnDB itself, not from gstrConnect, so an open global
    // connection is required and nothing is read without one.
    if (!gcnDB || !gcnDB->IsOpen())
        throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
    const std::unique_ptr<AdoRecordset> rs = gcnDB->OpenSchemaTables();
    // Filtering happens on the client: the owner test and then the type test must both pass before
    // onRow sees the row.
    S_WalkRecordset(*rs, [&](AdoRecordset& row) {
        const QString owner = text(row, QStringLiteral("TABLE_SCHEMA"));
        if (!F_OwnerPasses(strOwner, owner)) return;
        if (!F_SchemaTypePasses(blnViews, text(row, QStringLiteral("TABLE_TYPE")), blnSystem)) return;
        onRow({owner, text(row, QStringLiteral("TABLE_NAME")), row.Field(QStringLiteral("DATE_CREATED")).Value()});
    });
}

void S_WalkIndexes(const QString& strOwner, bool blnSystem, const std::function<void(const IndexRow&)>& onRow) {
    S_WalkQuery(F_IndexListSQL(strOwner, blnSystem), [&](AdoRecordset& row) {
        onRow({text(row, QStringLiteral("IDX_OWNER")), text(row, QStringLiteral("INDEX_NAME")),
               row.Field(QStringLiteral("INDEX_TYPE")).Value().toLongLong(), text(row, QStringLiteral("TBL_OWNER")),
               text(row, QStringLiteral("TABLE_NAME"))});
    });
}

void S_WalkConstraints(const QString& strOwner, bool blnSystem,
                       const std::function<void(const ConstraintRow&)>& onRow) {
    S_WalkQuery(F_ConstraintListSQL(strOwner, blnSystem), [&](AdoRecordset& row) {
        onRow({text(row, QStringLiteral("OWNER")), text(row, QStringLiteral("CONST_NAME")),
               F_ConstraintKindLabel(text(row, QStringLiteral("CONST_TYPE"))),
               text(row, QStringLiteral("TABLE_NAME"))});
    });
}

void S_WalkModules(ModuleKind kind, const QString& strOwner, bool blnSystem,
                   const std::function<void(const ModuleRow&)>& onRow) {
    // The name column is the second one whatever the kind calls it.
    S_WalkQuery(F_ModuleListSQL(kind, strOwner, blnSystem), [&](AdoRecordset& row) {
        onRow({text(row, QStringLiteral("OWNER")), row.Field(1).Value().toString()});
    });
}

// AdoError is caught first so its own failure is kept; any other std::exception becomes
// ConnectionFailed with its what() text read in the local 8-bit encoding, and exceptions outside
// std::exception still propagate.
MaybeFailure F_TryCatalogue(const std::function<void()>& body) {
    try {
        body();
        return std::nullopt;
    } catch (const AdoError& error) { return error.failure(); } catch (const std::exception& error) {
        return Failure{AdoErrorNumber::ConnectionFailed, QString::fromLocal8Bit(error.what())};
    }
}
