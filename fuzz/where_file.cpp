// The data search's WHERE file: any file under the size limit gives queries
// without harm.
#include "FuzzInput.h"
#include "basics/clsText.h"
#include "data/modMaster_S_Where.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    const Outcome<QString> read = clsText::F_GetTextBytes(bytes, false);
    // Every file within kMaxLimitedSize must read, whatever its bytes, and every larger one must
    // be refused.
    fuzz::check(bool(read) == (bytes.size() <= clsText::kMaxLimitedSize), "only a large file is refused");
    if (!read) return 0;
    const QString where = read.value();

    const qsizetype order = F_FindSqlKeyword(where, QStringLiteral("ORDER BY"));
    // A keyword that is not found gives -1.
    fuzz::check(order >= -1 && order < where.size(), "the keyword lies inside the text");
    F_TidyWherePart(where);
    // The table name is fixed, so only the WHERE text varies; the plain build is checked by its
    // list query and the keyed one by its count query.
    const SearchSQL plain = F_BuildSearchSQL(ObjectName{"dbo", "T1"}, where, false, QString());
    const SearchSQL keyed = F_BuildSearchSQL(ObjectName{"dbo", "T1"}, where, true, QStringLiteral("[ID]"));
    fuzz::check(
        plain.strList.startsWith(QStringLiteral("SELECT")) && keyed.strCount.startsWith(QStringLiteral("SELECT")),
        "the queries start as queries");
    return 0;
}
