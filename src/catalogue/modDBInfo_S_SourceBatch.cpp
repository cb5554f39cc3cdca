/*
 * Reads the stored texts of many views, procedures, functions and triggers with one syscomments
 * query per batch, joining each object's chunks in colid order. F_GetSourceTexts upper-cases
 * owners and names into IN lists, files the returned chunks under an owner-and-name key, then
 * fills one slot per asked object, checking the object's type against the kind given.
 * SourceReadAhead asks for a window of objects at a time, hands each text out once, and falls back
 * to the one-object F_GetSourceText for anything the batch did not supply.
 */
#include "catalogue/modDBInfo_S_SourceBatch.h"

#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_SqlText.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_Walk.h"
#include "connection/AdoRecordset.h"
#include "connection/OdbcLinkPool.h"

#include <QHash>
#include <utility>

namespace {

// Turns the names into an IN list of upper-cased N'...' literals. Duplicates are removed after
// upper-casing, so {dbo, DBO, sales} gives IN (N'DBO', N'SALES').
QString literalList(const QStringList& names) {
    QStringList literals;
    for (const QString& name : names) literals << F_UpperNameLiteral(name);
    literals.removeDuplicates();
    return QStringLiteral("IN (") + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The sysobjects type F_GetSourceText asks for with the kind; "" asks for none.
QString typeOfKind(const QString& strKind) {
    // Only the first letter counts, in any case: "func" gives "FN" and "trigger" gives "TR". An
    // unknown or empty kind gives "", which skips the type check.
    const QString letter = strKind.left(1).toUpper();
    if (letter == QStringLiteral("V")) return QStringLiteral("V");
    if (letter == QStringLiteral("P")) return QStringLiteral("P");
    if (letter == QStringLiteral("F")) return QStringLiteral("FN");
    if (letter == QStringLiteral("T")) return QStringLiteral("TR");
    return {};
}

// The NUL between owner and name keeps pairs such as ("AB", "C") and ("A", "BC") apart.
QString key(const QString& owner, const QString& name) { return owner + QChar(0) + name; }

struct Chunks {
    QString type;
    QString text;
};

}  // namespace

// Owners and names are filtered by separate IN lists, so rows can also come back for owner/name
// pairs that were never asked together. Those keys are simply never looked up. ORDER BY O.id,
// C.colid keeps each object's chunks in stored order for the joining below.
QString F_SourceTextsSQL(const QStringList& lstOwners, const QStringList& lstNames) {
    return F_SqlLines({
        QStringLiteral("SELECT UPPER(CONVERT(NVARCHAR(128), U.name)) AS OWNER_KEY,"),
        QStringLiteral("       UPPER(CONVERT(NVARCHAR(128), O.name)) AS NAME_KEY,"),
        QStringLiteral("       O.type                                 AS OBJ_TYPE,"),
        QStringLiteral("       C.text                                 AS TEXT"),
        QStringLiteral("  FROM syscomments C, sysobjects O, sysusers U"),
        QStringLiteral(" WHERE C.id = O.id"),
        QStringLiteral("   AND O.uid = U.uid"),
        QStringLiteral("   AND UPPER(CONVERT(NVARCHAR(128), O.name)) ") + literalList(lstNames),
        QStringLiteral("   AND UPPER(CONVERT(NVARCHAR(128), U.name)) ") + literalList(lstOwners),
        QStringLiteral(" ORDER BY O.id, C.colid"),
    });
}

std::vector<std::optional<QString>> F_GetSourceTexts(const ObjectNames& lstNames, const QStringList& lstKinds) {
    // One slot per asked object. Every slot stays nullopt when the query fails, which tells the
    // caller to read each object on its own.
    std::vector<std::optional<QString>> result(size_t(lstNames.size()));
    if (lstNames.isEmpty()) return result;
    QStringList owners;
    QStringList names;
    for (const ObjectName& item : lstNames) {
        owners << F_OwnerOrDefault(item);
        names << item.name;
    }
    // Names are unique per owner across sysobjects: one object per key.
    QHash<QString, Chunks> byKey;
    const AdoLinkReuseScope reuse;
    const MaybeFailure failure = F_TryCatalogue([&] {
        S_WalkQuery(F_SourceTextsSQL(owners, names), [&](AdoRecordset& rs) {
            // operator[] creates the entry on an object's first chunk. Later chunks of the same
            // object append to its text, each followed by CR LF.
            Chunks& chunks = byKey[key(rs.Field(QStringLiteral("OWNER_KEY")).Value().toString(),
                                       rs.Field(QStringLiteral("NAME_KEY")).Value().toString())];
            chunks.type = rs.Field(QStringLiteral("OBJ_TYPE")).Value().toString().trimmed().toUpper();
            chunks.text += rs.Field(QStringLiteral("TEXT")).Value().toString() + QStringLiteral("\r\n");
        });
    });
    if (failure) return result;
    for (int i = 0; i < lstNames.size(); ++i) {
        // The asked owner and name are upper-cased to meet the server-side UPPER keys. A found
        // object of a different type than the kind asks for counts as not found, and gives an
        // empty text rather than nullopt.
        const auto found = byKey.constFind(key(owners[i].toUpper(), names[i].toUpper()));
        const QString type = typeOfKind(lstKinds.value(i));
        const bool matches = found != byKey.constEnd() && (type.isEmpty() || found->type == type);
        result[size_t(i)] = matches ? found->text : QString();
    }
    return result;
}

SourceReadAhead::SourceReadAhead(ObjectNames lstNames, QStringList lstKinds, int intSlice)
    : m_names(std::move(lstNames)), m_kinds(std::move(lstKinds)), m_slice(qMax(1, intSlice)) {}

QString SourceReadAhead::F_Text(int intIndex) {
    // Refills when nothing has been read yet or intIndex lies outside the current window; the new
    // window then starts at intIndex. Example: with 250 names and slice 100, index 200 reads
    // 200..249 and m_read gets 50 slots.
    if (m_first < 0 || intIndex < m_first || intIndex >= m_first + int(m_read.size())) {
        m_first = intIndex;
        ObjectNames names;
        QStringList kinds;
        QList<int> at;
        for (int i = intIndex; i < qMin(int(m_names.size()), intIndex + m_slice); ++i) {
            // Empty names are left out of the query. at records each kept object's offset in the
            // window, so its result lands in the right slot.
            if (m_names[i].isEmpty()) continue;
            names << m_names[i];
            kinds << m_kinds.value(i);
            at << i - intIndex;
        }
        const std::vector<std::optional<QString>> read = F_GetSourceTexts(names, kinds);
        // qMax(0, ...) keeps the size at zero when intIndex lies past the end of the list.
        m_read.assign(size_t(qMax(0, qMin(int(m_names.size()), intIndex + m_slice) - intIndex)), std::nullopt);
        for (int k = 0; k < at.size(); ++k) m_read[size_t(at[k])] = read[size_t(k)];
    }
    // A text is moved out and its slot reset, so each text is handed out once. A second ask for
    // the same index, or a slot left empty by a failed or skipped read, goes to F_GetSourceText,
    // which shows its own error box.
    if (const size_t at = size_t(intIndex - m_first); at < m_read.size() && m_read[at]) {
        QString text = std::move(*m_read[at]);
        m_read[at].reset();
        return text;
    }
    return F_GetSourceText(m_names.value(intIndex), m_kinds.value(intIndex));
}
