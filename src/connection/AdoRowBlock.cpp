/*
 * Picks a C type and byte width for each column, binds column-wise buffers for an array of rows,
 * and fetches blocks into them. bind returns null when the link reports that values may outgrow
 * their declared sizes, or when any column cannot be bound. Otherwise it sizes blocks to about 1
 * MiB, at most 1000 rows, starting at 32. fetch grows the array fourfold while rows keep coming
 * and checks row status and value lengths. appendRow and value then read rows from the buffers,
 * which the next fetch overwrites or rebinds. The block keeps references to its link and
 * statement, so both must outlive it.
 */
#include "connection/AdoRowBlock.h"

#include "connection/AdoCellCodec.h"
#include "connection/AdoError.h"
#include "connection/AdoRowStore.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <sqlext.h>
#include <algorithm>
#include <optional>

namespace {

// Target bytes for one block, counting data and indicators.
constexpr qsizetype kBlockBytes = 1 << 20;
constexpr qsizetype kMaxBlockRows = 1000;
constexpr qsizetype kFirstBlockRows = 32;
// Text or binary declared longer than this is read cell by cell.
constexpr qint64 kMaxBoundChars = 8000;
// Room beyond the declared size: a text form the driver makes (a date, a
// number) may run a little past the size the column reports.
constexpr qint64 kSpareChars = 8;
// Bytes for a decimal read as text, including its terminator.
constexpr qsizetype kDecimalChars = 80;

// The C type a column is fetched as, and the bytes one row takes in its buffer.
struct Binding {
    SQLSMALLINT cType;
    qsizetype width;
};

// Long columns and variants cannot be bound. Single is fetched as a double, and Decimal as
// character text. Binary must be declared 1..8000 bytes and takes exactly that width. A Guid
// always takes 38 characters. With a two-byte SQLWCHAR, nvarchar(50) takes (50+8+1)*2 = 118 bytes
// and a Guid takes 94.
std::optional<Binding> bindingFor(const AdoFieldInfo& field) {
    const AdoTypeInfo& t = field.type;
    if ((t.attributes & AdoAttr::Long) || t.type == AdoType::Variant) return std::nullopt;
    const bool bounded = t.definedSize > 0 && t.definedSize <= kMaxBoundChars;
    switch (t.kind) {
        case AdoCellKind::Int:
            return Binding{SQL_C_SBIGINT, sizeof(qint64)};
        case AdoCellKind::Double:
        case AdoCellKind::Single:
            return Binding{SQL_C_DOUBLE, sizeof(double)};
        case AdoCellKind::Bool:
            return Binding{SQL_C_BIT, 1};
        case AdoCellKind::DateTime:
            return Binding{SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
        case AdoCellKind::Decimal:
            return Binding{SQL_C_CHAR, kDecimalChars};
        case AdoCellKind::Binary:
            if (!bounded) return std::nullopt;
            return Binding{SQL_C_BINARY, qsizetype(t.definedSize)};
        case AdoCellKind::Text:
        case AdoCellKind::Guid: {
            const qint64 chars = t.kind == AdoCellKind::Guid ? 38 : t.definedSize;
            if (t.kind == AdoCellKind::Text && !bounded) return std::nullopt;
            return Binding{SQL_C_WCHAR, qsizetype((chars + kSpareChars + 1) * qint64(sizeof(SQLWCHAR)))};
        }
    }
    // Reached only by a kind not listed above.
    return std::nullopt;
}

// The room a bound value had, less the terminator the driver writes.
qsizetype valueRoom(AdoCellKind kind, qsizetype width) {
    switch (kind) {
        case AdoCellKind::Text:
        case AdoCellKind::Guid:
            return width - qsizetype(sizeof(SQLWCHAR));
        case AdoCellKind::Decimal:
            return width - 1;
        default:
            return width;
    }
}

// A block cut short by an error comes back "with information": the rows
// before the error, and the error among the diagnostics. Only warnings
// (class 01) may pass.
bool hasErrorRecord(const OdbcHandle& statement) {
    const QStringList states = diagStates(SQL_HANDLE_STMT, statement.get());
    return std::any_of(states.begin(), states.end(), [](const QString& state) { return !state.startsWith(u"01"); });
}

}  // namespace

// Each column adds its width plus one SQLLEN indicator to rowBytes. For example, a 20000-byte row
// gives 1048576/20000 = 52 rows per block, and a 142-byte row gives 7384, clamped to 1000. The
// null return happens before any attribute is set. m_fetched's address is handed to the driver,
// which is safe because the block lives on the heap and is never moved.
std::unique_ptr<AdoRowBlock> AdoRowBlock::bind(const OdbcLink& link, const OdbcHandle& statement,
                                               const std::vector<AdoFieldInfo>& fields) {
    if (!link.valuesFitDeclaredSizes()) return nullptr;
    std::vector<Binding> bindings;
    qsizetype rowBytes = 0;
    for (const AdoFieldInfo& field : fields) {
        const auto binding = bindingFor(field);
        if (!binding) return nullptr;
        bindings.push_back(*binding);
        rowBytes += binding->width + qsizetype(sizeof(SQLLEN));
    }
    std::unique_ptr<AdoRowBlock> block(new AdoRowBlock(link, statement));
    block->m_maxRows = std::clamp<qsizetype>(kBlockBytes / qMax<qsizetype>(rowBytes, 1), 1, kMaxBlockRows);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROW_BIND_TYPE,
                                      reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(statement.get(), SQL_ATTR_ROWS_FETCHED_PTR, &block->m_fetched, 0)))
        link.fail(statement);
    block->m_columns.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
        block->m_columns.push_back(
            {fields[i].type.kind, fields[i].type.type, bindings[i].cType, bindings[i].width, nullptr, {}});
    // The first block is at most 32 rows, so a short result allocates little.
    block->bindRows(qMin(kFirstBlockRows, block->m_maxRows));
    return block;
}

// The status array and each column buffer are replaced, so their new addresses are passed to the
// driver again. Buffers are left uninitialised, since only rows the driver reports as fetched are
// read.
void AdoRowBlock::bindRows(qsizetype rows) {
    SQLHSTMT h = m_statement.get();
    const auto check = [&](SQLRETURN rc) {
        if (!SQL_SUCCEEDED(rc)) m_link.fail(m_statement);
    };
    m_rowStatus.assign(size_t(rows), SQL_ROW_SUCCESS);
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(rows)), 0));
    check(SQLSetStmtAttr(h, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        column.data = std::make_unique_for_overwrite<char[]>(size_t(rows * column.width));
        column.indicators.assign(size_t(rows), 0);
        check(SQLBindCol(h, SQLUSMALLINT(i + 1), column.cType, column.data.get(), SQLLEN(column.width),
                         column.indicators.data()));
    }
    m_boundRows = rows;
}

// m_fetched still holds the previous block's count, so growth is 32, 128, 512, then 1000 when that
// is the maximum. Rebinding discards the previous block, so its rows must be appended before the
// next fetch. m_fetched is zeroed so that a call which fetches nothing reports 0.
qsizetype AdoRowBlock::fetch() {
    // Most results are a few rows: blocks start small and grow while rows keep coming.
    if (m_fetched > 0 && m_boundRows < m_maxRows) bindRows(qMin(m_boundRows * 4, m_maxRows));
    m_fetched = 0;
    const SQLRETURN rc = SQLFetch(m_statement.get());
    if (rc == SQL_NO_DATA) return 0;
    if (!SQL_SUCCEEDED(rc) || (rc == SQL_SUCCESS_WITH_INFO && hasErrorRecord(m_statement))) m_link.fail(m_statement);
    // A row the driver could not convert is never written as if it were read.
    for (SQLULEN r = 0; r < m_fetched; ++r)
        if (m_rowStatus[r] == SQL_ROW_ERROR) m_link.fail(m_statement);
    // A value longer than its column declared would come back cut short;
    // better to stop than to write a shortened value as if it were whole.
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // A fixed-size kind has room equal to its width, so its indicator always fits. For
        // example, nvarchar(50) returning 60 characters (120 bytes) exceeds the room of 116 and
        // throws.
        const Column& column = m_columns[c];
        const qsizetype room = valueRoom(column.kind, column.width);
        for (SQLULEN r = 0; r < m_fetched; ++r) {
            const SQLLEN indicator = column.indicators[r];
            if (indicator == SQL_NO_TOTAL || (indicator != SQL_NULL_DATA && indicator > room))
                throw AdoError(AdoErrorNumber::ConnectionFailed,
                               QStringLiteral("列 %1 の値が列の長さを超えているため読めません。").arg(c + 1));
        }
    }
    return qsizetype(m_fetched);
}

// Text and binary values are as long as their indicator says, in bytes without the terminator.
qsizetype AdoRowBlock::valueSize(const Column& column, SQLLEN indicator) const {
    switch (column.kind) {
        case AdoCellKind::Int:
        case AdoCellKind::Double:
        case AdoCellKind::Single:
        case AdoCellKind::Bool:
            return column.width;
        default:
            return qsizetype(indicator);
    }
}

// DateTime and Decimal arrive as a timestamp struct and as text, and storedCellOf turns them into
// the store's form. Other kinds are copied byte for byte.
void AdoRowBlock::appendRow(qsizetype row, AdoRowStore& store) const {
    for (const Column& c : m_columns) {
        const SQLLEN indicator = c.indicators[size_t(row)];
        if (indicator == SQL_NULL_DATA) {
            store.appendNull();
            continue;
        }
        const char* data = c.data.get() + row * c.width;
        if (c.kind == AdoCellKind::DateTime || c.kind == AdoCellKind::Decimal) {
            const QByteArray bytes = storedCellOf(c.kind, data, qsizetype(indicator));
            store.appendCell(bytes.constData(), bytes.size());
        } else {
            store.appendCell(data, valueSize(c, indicator));
        }
    }
    store.endRow();
}

// Reads a cell the same way appendRow does, then decodes it straight into a QVariant.
QVariant AdoRowBlock::value(qsizetype row, int column) const {
    const Column& c = m_columns[size_t(column)];
    const SQLLEN indicator = c.indicators[size_t(row)];
    if (indicator == SQL_NULL_DATA) return {};
    const char* data = c.data.get() + row * c.width;
    if (c.kind == AdoCellKind::DateTime || c.kind == AdoCellKind::Decimal) {
        const QByteArray stored = storedCellOf(c.kind, data, qsizetype(indicator));
        return decodeCell(c.kind, c.adoType, stored.constData(), stored.size());
    }
    return decodeCell(c.kind, c.adoType, data, valueSize(c, indicator));
}
