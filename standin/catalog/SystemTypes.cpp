/*
 * Reports precision and scale per column type and fills systypes with one row per known type, in
 * xtype order, followed by a sysname row.
 */
#include "catalog/SystemTypes.h"

#include "catalog/SqliteHandle.h"

#include <algorithm>
#include <vector>

namespace standin {

uint8_t columnXprec(const ColumnType& type) {
    const TypeTraits& traits = traitsOf(type.type);
    // Only types declared with precision and scale take the column's own values; every other type
    // reports its fixed trait values.
    return traits.declared == Declared::PrecisionScale ? type.precision : traits.precision;
}

uint8_t columnXscale(const ColumnType& type) {
    const TypeTraits& traits = traitsOf(type.type);
    return traits.declared == Declared::PrecisionScale ? type.scale : traits.scale;
}

void insertSystemTypes(sqlite3* db) {
    // One statement is prepared once and rerun for each type; constant columns are written into
    // the SQL, and twelve placeholders are bound on each run.
    SqliteStatement ins(db,
                        "INSERT INTO systypes (name, xtype, status, xusertype, length, xprec, xscale, tdefault, domain,"
                        " uid, reserved, collationid, usertype, variable, allownulls, type, printfmt, prec, scale,"
                        " collation) VALUES (?,?,0,?,?,?,?,0,0,4,0,?,0,?,1,?,NULL,?,?,?)");
    auto add = [&](const std::string& name, const TypeTraits& traits, int xusertype, int32_t length, bool variable) {
        const bool chars = traits.family == Family::String;
        ins.bind(1, name).bind(2, int64_t(traits.xtype)).bind(3, int64_t(xusertype)).bind(4, int64_t(length));
        ins.bind(5, int64_t(traits.precision)).bind(6, int64_t(traits.scale));
        if (chars)
            ins.bind(7, int64_t(53264));
        else
            ins.bindNull(7);
        ins.bind(8, int64_t(variable ? 1 : 0)).bind(9, int64_t(traits.xtype));
        // For string types, prec is the length in characters: the sysname row's 256 bytes of
        // Unicode give 128.
        ins.bind(10, int64_t(chars ? length / (traits.unicode ? 2 : 1) : traits.precision));
        ins.bind(11, int64_t(traits.scale));
        if (chars)
            ins.bind(12, "Japanese_CI_AS");
        else
            ins.bindNull(12);
        ins.run();
        // reset clears every binding, so each call of add binds all twelve placeholders again.
        ins.reset();
    };
    // In xtype order, as SQL Server lists them.
    std::vector<TypeTraits> rows(allTypeTraits().begin(), allTypeTraits().end());
    std::sort(rows.begin(), rows.end(), [](const TypeTraits& a, const TypeTraits& b) { return a.xtype < b.xtype; });
    for (const auto& r : rows) add(r.name, r, r.xtype, r.typeLength, r.variable);
    // sysname is added after the sorted rows, as an nvarchar with its own xusertype 256 and length
    // 256.
    add("sysname", traitsOf(SqlType::NVarChar), 256, 256, true);
}

}  // namespace standin
