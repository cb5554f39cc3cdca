// SQLite functions over decimal, numeric and money values.
#include "sql/Functions.h"

#include "sql/Errors.h"
#include "sql/Values.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace standin::sql {

// Integers become scale 0, and floats become decimals through toDecimal. Text, and any other value
// type, is first tried as a decimal key and otherwise converted by toDecimal.
Decimal exactArgument(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return Decimal{sqlite3_value_int64(v), 0};
        case SQLITE_FLOAT: {
            Value x;
            x.v = sqlite3_value_double(v);
            return toDecimal(x);
        }
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const std::string s = p ? std::string(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
            if (const auto d = decimalFromKey(s)) return *d;
            Value x;
            x.v = s;
            return toDecimal(x);
        }
    }
}

namespace {
template <class F>
void guarded(sqlite3_context* ctx, F&& f) {
    try {
        f();
    } catch (const SqlError& e) { reportFunctionError(ctx, e); }
}

// Checks the first count arguments for NULL without reading past argc.
bool anyNull(int argc, sqlite3_value** argv, int count) {
    for (int k = 0; k < count && k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return true;
    return false;
}

void result(sqlite3_context* ctx, const Decimal& d, const ColumnType& type) {
    Value v;
    v.v = d;
    resultValue(ctx, v, type);
}

// tsql_arith(op, a, b, resultType)
void fnArith(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // NULL checking starts at argv[1], so only the two operands can make the result NULL; a
    // missing op text becomes '?'.
    if (anyNull(argc - 1, argv + 1, 2)) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const auto* op = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const ColumnType type = decodeType(sqlite3_value_int64(argv[3]));
        result(ctx, decimalArithmetic(op ? op[0] : '?', exactArgument(argv[1]), exactArgument(argv[2]), type), type);
    });
}

// tsql_exact(name, x, type): ABS, FLOOR, CEILING and SIGN of an exact value.
void fnExact(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const std::string name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const ColumnType type = decodeType(sqlite3_value_int64(argv[2]));
        const Decimal d = exactArgument(argv[1]);
        // SIGN gives -1, 0 or 1 at scale 0. ABS adds d to zero or subtracts it, so the result is
        // fitted to type by decimalArithmetic.
        if (name == "SIGN") return result(ctx, Decimal{d.unscaled > 0 ? 1 : d.unscaled < 0 ? -1 : 0, 0}, type);
        if (name == "ABS") return result(ctx, decimalArithmetic(d.unscaled < 0 ? '-' : '+', Decimal{}, d, type), type);
        // FLOOR and CEILING keep the type's family with no decimals.
        const __int128 p = pow10i(d.scale);
        __int128 q = d.unscaled / p;
        const __int128 rem = d.unscaled % p;
        if (name == "FLOOR" && rem < 0) --q;
        if (name == "CEILING" && rem > 0) ++q;
        result(ctx, Decimal{q, 0}, type);
    });
}

// tsql_round_exact(x, places, truncate, type)
void fnRoundExact(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const ColumnType type = decodeType(sqlite3_value_int64(argv[3]));
        const Decimal x = exactArgument(argv[0]);
        // The argument is fitted to the target type before it is rounded to the given places.
        const Decimal d = fitDecimal(x.unscaled, x.scale, type, "numeric");
        result(ctx, decimalRound(d, sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2]) != 0, type), type);
    });
}

// SUM and AVG of exact values: tsql_sum(x[, resultType]), tsql_avg(x[, resultType]).
// The one-argument forms serve DISTINCT, which SQLite allows only there.
// SQLite aligns aggregate memory to 8 bytes only, so the 128-bit total is copied in and out.
struct Sum {
    // SQLite zero-fills the aggregate context on first use, so a new Sum starts with count 0 and
    // failed false. count is the number of non-NULL values added.
    unsigned char total[sizeof(Decimal)];
    int64_t count;
    bool failed;

    Decimal get() const {
        Decimal d;
        std::memcpy(&d, total, sizeof d);
        return d;
    }
    void set(const Decimal& d) { std::memcpy(total, &d, sizeof d); }
};

void sumStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A null context after failed allocation is skipped, as are NULL values and groups that have
    // already failed.
    auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, sizeof(Sum)));
    if (!s || s->failed || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    try {
        // The running total is numeric with precision 38. Its scale is the largest of the total's,
        // the value's and the result type's, with money counting as 4, so 2.25 plus 1.5 keeps
        // scale 2.
        const ColumnType wide =
            argc > 1 ? decodeType(sqlite3_value_int64(argv[1])) : ColumnType{SqlType::Numeric, 0, 38, 0};
        ColumnType running{SqlType::Numeric, 0, 38, 0};
        const Decimal x = exactArgument(argv[0]);
        // While count is 0 the stored bytes have never been set, so a default Decimal starts the
        // sum.
        const Decimal total = s->count ? s->get() : Decimal{};
        running.scale = std::max({total.scale, x.scale, wide.type == SqlType::Money ? uint8_t{4} : wide.scale});
        s->set(decimalArithmetic('+', total, x, running));
        ++s->count;
    } catch (const SqlError& e) {
        // Once failed is set, later steps return at once and sumFinal sets no result, so the error
        // stands.
        s->failed = true;
        reportFunctionError(ctx, e);
    }
}

void sumFinal(sqlite3_context* ctx, bool average, int typeArgs) {
    // Asking for zero bytes returns null when no step ever allocated the context. In that case no
    // result is set, which SQLite returns as NULL.
    auto* s = static_cast<Sum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->failed) return;
    // A group whose values were all NULL has count 0 and gives NULL.
    if (s->count == 0) return sqlite3_result_null(ctx);
    (void)typeArgs;
    guarded(ctx, [&] {
        const Decimal total = s->get();
        // SUM keeps the total's scale. AVG divides by the count with at least six decimals, so the
        // average of 1 and 2 is 1.500000.
        ColumnType type{SqlType::Numeric, 0, 38, total.scale};
        if (!average) return result(ctx, total, type);
        type.scale = std::max<uint8_t>(total.scale, 6);
        result(ctx, decimalArithmetic('/', total, Decimal{s->count, 0}, type), type);
    });
}

void sumValue(sqlite3_context* ctx) { sumFinal(ctx, false, 0); }
void avgValue(sqlite3_context* ctx) { sumFinal(ctx, true, 0); }
}  // namespace

void registerExactFunctions(sqlite3* db) {
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_arith", 4, det, nullptr, fnArith, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_exact", 3, det, nullptr, fnExact, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_round_exact", 4, det, nullptr, fnRoundExact, nullptr, nullptr);
    // Both aggregates are registered with one and with two arguments, and all four share sumStep.
    for (int args : {1, 2}) {
        sqlite3_create_function(db, "tsql_sum", args, det, nullptr, nullptr, sumStep, sumValue);
        sqlite3_create_function(db, "tsql_avg", args, det, nullptr, nullptr, sumStep, avgValue);
    }
}

}  // namespace standin::sql
