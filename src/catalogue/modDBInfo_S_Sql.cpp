/*
 * Builds the catalogue queries behind the object lists, and the small rules that filter and label
 * their rows. Each list query joins sysobjects or sysindexes to sysusers and reads names through
 * CONVERT(NVARCHAR(128), ...). It then adds either a case-insensitive owner condition or, when the
 * owner is "*", a filter that keeps out system objects unless blnSystem is set. The row rules
 * compare owners and schema types without regard to case, and turn status bits and type codes into
 * the short labels the lists show.
 */
#include "catalogue/modDBInfo_S.h"

#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_SqlText.h"

#include <QDateTime>
#include <QStringList>

namespace {

// The owner filter value meaning every owner. It is compared exactly, so only a plain "*" selects
// all owners.
const QString kAllOwners = QStringLiteral("*");

QString joinLines(const QStringList& lines) { return F_SqlLines(lines); }

}  // namespace

// Unions two selects. The first pairs indexes with constraint objects of type 'K' through the
// parent table, taking the index owner from the constraint and the table owner from the table. The
// second takes every index row, with its object's owner for both. UNION drops rows the two halves
// share.
QString F_IndexListSQL(const QString& strOwner, bool blnSystem) {
    QStringList filter1;
    QStringList filter2;
    // A named owner replaces the type filter, so blnSystem only matters for "*". In that case 'S'
    // tables are added to the 'U' tables; otherwise only 'U' tables are kept.
    if (strOwner != kAllOwners) {
        filter1 << F_NameCondition(QStringLiteral("IDX_USR.name"), strOwner);
        filter2 << F_NameCondition(QStringLiteral("USR.name"), strOwner);
    } else if (blnSystem) {
        filter1 << QStringLiteral("   AND (TBL.type = 'U' OR TBL.type = 'S')");
        filter2 << QStringLiteral("   AND (OBJ.type = 'U' OR OBJ.type = 'S')");
    } else {
        filter1 << QStringLiteral("   AND TBL.type       = 'U'");
        filter2 << QStringLiteral("   AND OBJ.type       = 'U'");
    }
    QStringList lines{
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), IDX.name)     AS INDEX_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), TBL.name)     AS TABLE_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), IDX_USR.name) AS IDX_OWNER,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), TBL_USR.name) AS TBL_OWNER,"),
        QStringLiteral("       IDX.status                           AS INDEX_TYPE"),
        QStringLiteral("  FROM sysindexes   IDX,"),
        QStringLiteral("       sysobjects   OBJ,"),
        QStringLiteral("       sysobjects   TBL,"),
        QStringLiteral("       sysusers     IDX_USR,"),
        QStringLiteral("       sysusers     TBL_USR"),
        QStringLiteral(" WHERE OBJ.uid        = IDX_USR.uid"),
        QStringLiteral("   AND OBJ.parent_obj = TBL.id"),
        QStringLiteral("   AND OBJ.parent_obj = IDX.id"),
        QStringLiteral("   AND TBL.uid        = TBL_USR.uid"),
        QStringLiteral("   AND OBJ.type       = 'K'"),
    };
    lines << filter1;
    lines << QStringList{
        QStringLiteral("UNION"),
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), IDX.name)     AS INDEX_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), OBJ.name)     AS TABLE_NAME,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), USR.name)     AS IDX_OWNER,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), USR.name)     AS TBL_OWNER,"),
        QStringLiteral("       IDX.status                           AS INDEX_TYPE"),
        QStringLiteral("  FROM sysindexes   IDX,"),
        QStringLiteral("       sysobjects   OBJ,"),
        QStringLiteral("       sysusers     USR"),
        QStringLiteral(" WHERE OBJ.uid        = USR.uid"),
        QStringLiteral("   AND OBJ.id         = IDX.id"),
    };
    lines << filter2;
    lines << QStringLiteral(" ORDER BY IDX_OWNER, INDEX_NAME");
    return joinLines(lines);
}

QString F_ConstraintListSQL(const QString& strOwner, bool blnSystem) {
    // CONST_TYPE is the raw fixed-width xtype, which is why F_ConstraintKindLabel trims it before
    // labelling.
    QStringList lines{
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), U.name) AS OWNER,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), O.name) AS CONST_NAME,"),
        QStringLiteral("       CONVERT(VARCHAR, O.xtype)      AS CONST_TYPE,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), T.name) AS TABLE_NAME"),
        QStringLiteral("  FROM sysobjects O,"),
        QStringLiteral("       sysusers   U,"),
        QStringLiteral("       sysobjects T"),
        QStringLiteral(" WHERE O.uid = U.uid"),
        QStringLiteral("   AND O.parent_obj = T.id"),
        QStringLiteral("   AND (O.xtype = 'C' OR O.xtype = 'F' OR O.xtype = 'PK' OR O.xtype = 'UQ')"),
    };
    // With "*" and no system objects, constraints on tables of type 'S' or with a negative status
    // are dropped. A named owner again skips this filter.
    if (strOwner != kAllOwners) {
        lines << F_NameCondition(QStringLiteral("U.name"), strOwner);
    } else if (!blnSystem) {
        lines << QStringLiteral("   AND T.type <> 'S'") << QStringLiteral("   AND T.status >= 0");
    }
    lines << QStringLiteral(" ORDER BY OWNER, TABLE_NAME, CONST_TYPE");
    return joinLines(lines);
}

// The alias of the name column differs per kind (PROC_NAME, FC_NAME, TRIG_NAME) and is also the
// second sort key. A reader of the result must therefore ask for the column that matches the kind.
QString F_ModuleListSQL(ModuleKind kind, const QString& strOwner, bool blnSystem) {
    QString column;
    QString type;
    switch (kind) {
        case ModuleKind::Procedures:
            column = QStringLiteral("PROC_NAME");
            type = QStringLiteral("P");
            break;
        case ModuleKind::Functions:
            column = QStringLiteral("FC_NAME");
            type = QStringLiteral("FN");
            break;
        case ModuleKind::Triggers:
            column = QStringLiteral("TRIG_NAME");
            type = QStringLiteral("TR");
            break;
    }
    QStringList lines{
        QStringLiteral("SELECT CONVERT(NVARCHAR(128), U.name) AS OWNER,"),
        QStringLiteral("       CONVERT(NVARCHAR(128), O.name) AS ") + column,
        QStringLiteral("  FROM sysobjects O, sysusers U"),
        QStringLiteral(" WHERE O.uid = U.uid"),
        QStringLiteral("   AND O.type = '") + type + QStringLiteral("'"),
    };
    // Under "*" without system objects, rows with a negative status are left out.
    if (strOwner != kAllOwners) {
        lines << F_NameCondition(QStringLiteral("U.name"), strOwner);
    } else if (!blnSystem) {
        lines << QStringLiteral("   AND O.status >= 0");
    }
    lines << QStringLiteral(" ORDER BY OWNER, ") + column;
    return joinLines(lines);
}

QString F_UserListSQL() {
    // Only users with database access are listed. This text is a single line with no trailing CR
    // LF.
    return QStringLiteral(
        "SELECT CONVERT(NVARCHAR(128), name) AS NAME FROM sysusers WHERE hasdbaccess = 1 ORDER BY NAME");
}

QString F_ColumnProbeSQL(const ObjectName& object) {
    // WHERE 1 = 0 returns no rows, so the result only describes the object's columns.
    return QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(object) + QStringLiteral(" WHERE 1 = 0");
}

bool F_OwnerPasses(const QString& strOwnerFilter, const QString& strOwner) {
    // Case-insensitive match: filter "dbo" passes owner "DBO".
    return strOwnerFilter == kAllOwners || strOwnerFilter.toUpper() == strOwner.toUpper();
}

bool F_SchemaTypePasses(bool blnViews, const QString& strType, bool blnSystem) {
    // The type is upper-cased first. For tables, "table" always passes, while "ACCESS TABLE" and
    // "SYSTEM TABLE" pass only with blnSystem. For views, "SYSTEM VIEW" likewise needs blnSystem.
    const QString type = strType.toUpper();
    if (blnViews) {
        if (type == QStringLiteral("VIEW")) return true;
        return blnSystem && type == QStringLiteral("SYSTEM VIEW");
    }
    if (type == QStringLiteral("TABLE")) return true;
    return blnSystem && (type == QStringLiteral("ACCESS TABLE") || type == QStringLiteral("SYSTEM TABLE"));
}

QString F_IndexKeyLabel(qint64 lngStatus) {
    // Bit 2048 decides the PK half and bit 2 the UQ half: status 2050 gives "PK/UQ", 2 gives
    // "--/UQ" and 0 gives "--/--".
    const bool primary = (lngStatus & 2048) != 0;
    const bool unique = (lngStatus & 2) != 0;
    return QString(primary ? QStringLiteral("PK") : QStringLiteral("--")) + QLatin1Char('/') +
           (unique ? QStringLiteral("UQ") : QStringLiteral("--"));
}

QString F_ConstraintKindLabel(const QString& strType) {
    // Only C and F are renamed. Any other code comes back trimmed and upper-cased, so "pk " gives
    // "PK".
    const QString type = strType.trimmed().toUpper();
    if (type == QStringLiteral("C")) return QStringLiteral("CK");
    if (type == QStringLiteral("F")) return QStringLiteral("FK");
    return type;
}

QString F_FormatCreated(const QVariant& value) {
    // Gives "" for a null or invalid variant, or for one that does not convert to a valid date and
    // time. Hours are on the 24-hour clock.
    if (value.isNull() || !value.isValid()) return {};
    const QDateTime when = value.toDateTime();
    if (!when.isValid()) return {};
    return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Zero-padded to at least five digits: 12 gives "[00012件]", while 123456 keeps all six digits.
QString F_ObjectNumLabel(int intCount) { return QStringLiteral("[%1件]").arg(intCount, 5, 10, QLatin1Char('0')); }
