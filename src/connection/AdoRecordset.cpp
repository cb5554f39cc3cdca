/*
 * Keeps a whole query result in an AdoRowStore and walks it by position, as ADO does. OpenOn runs
 * the query through F_StartQuery and F_DescribeColumns, then fetchAll copies rows into m_store,
 * block by block through AdoRowBlock when it can bind every column, otherwise cell by cell. The
 * statement handle is local to OpenOn, so nothing is read from the server after Open returns.
 * m_position is -1 before the first row and rows() past the last. The Move methods change it;
 * Value and GetString read the row it points to.
 */
#include "connection/AdoRecordset.h"

#include "connection/AdoCancel.h"
#include "connection/AdoCellCodec.h"
#include "connection/AdoConnection.h"
#include "connection/AdoQueryStart.h"
#include "connection/AdoRowBlock.h"
#include "connection/AdoValueText.h"
#include "connection/OdbcDiag.h"
#include "connection/OdbcLink.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Returned rather than thrown so each caller writes its own throw.
AdoError notOpen() {
    return AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("レコードセットが開かれていません。"));
}

}  // namespace

void AdoRecordset::Open(const QString& sql, const QString& connectString) {
    OpenOn(sql, OdbcLink::open(connectString));
}

// The recordset shares the connection's link instead of opening another.
void AdoRecordset::Open(const QString& sql, const AdoConnection& connection) {
    if (!connection.IsOpen()) throw AdoError(AdoErrorNumber::NotAllowed, QStringLiteral("接続が開かれていません。"));
    OpenOn(sql, connection.link());
}

// Close comes first so that a failed open leaves none of the previous result behind. If anything
// fails, the catch closes again before rethrowing. m_sql and m_open are set only after success.
// With no rows the position is -1, and IsBOF and IsEOF are then both true.
void AdoRecordset::OpenOn(const QString& sql, std::shared_ptr<OdbcLink> link) {
    Close();
    m_link = std::move(link);
    try {
        OdbcHandle statement = m_link->newStatement();
        // Ties m_cancel to this statement for the rest of the try block, that is, through
        // execution and fetching.
        AdoCancel::Binding bound(m_cancel, statement.get());
        const int columns = F_StartQuery(*m_link, statement, sql);
        m_fields = F_DescribeColumns(*m_link, statement, columns);
        m_store = AdoRowStore(columns);
        // With zero columns there is nothing to fetch, so the store stays empty and has no
        // columns.
        if (columns > 0) fetchAll(statement);
    } catch (...) {
        Close();
        throw;
    }
    m_sql = sql;
    m_open = true;
    m_position = m_store.rows() > 0 ? 0 : -1;
}

// wanted() is checked before each fetch and before each row is appended, so a limit cuts inside a
// block. For example, with m_maxRecords 10 and a block of 32 rows, rows 0 to 9 are appended, then
// both loops stop and the remaining 22 rows and any later blocks are not read. A limit of 0 or
// below means no limit. The cell-by-cell path reuses one buffer, and a fetchCell result of false
// is stored as NULL.
void AdoRecordset::fetchAll(const OdbcHandle& statement) {
    const auto wanted = [this] { return m_maxRecords <= 0 || m_store.rows() < m_maxRecords; };
    if (const auto block = AdoRowBlock::bind(*m_link, statement, m_fields)) {
        while (wanted()) {
            const qsizetype rows = block->fetch();
            if (rows == 0) break;
            for (qsizetype r = 0; r < rows && wanted(); ++r) block->appendRow(r, m_store);
        }
        return;
    }
    QByteArray cell;
    const int columns = int(m_fields.size());
    while (wanted()) {
        const SQLRETURN rc = SQLFetch(statement.get());
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) m_link->fail(statement);
        for (int c = 0; c < columns; ++c) {
            if (fetchCell(*m_link, statement, c, m_fields[size_t(c)].type.kind, cell))
                m_store.appendCell(cell.constData(), cell.size());
            else
                m_store.appendNull();
        }
        m_store.endRow();
    }
}

// Swapping with an empty vector releases the fields' capacity. Resetting the link drops this
// recordset's share of the connection.
void AdoRecordset::Close() {
    m_link.reset();
    m_open = false;
    std::vector<AdoFieldInfo>().swap(m_fields);
    m_store = AdoRowStore();
    m_position = -1;
    m_adding = false;
    m_pending.clear();
}

void AdoRecordset::requireOpen() const {
    if (!m_open) throw notOpen();
}

void AdoRecordset::requireCurrent() const {
    requireOpen();
    if (IsBOF() || IsEOF())
        throw AdoError(AdoErrorNumber::NoCurrentRecord,
                       QStringLiteral("BOF または EOF が True になっているか、カレント レコードが削除されています。"));
}

AdoField AdoRecordset::Field(int index) {
    requireOpen();
    if (index < 0 || index >= FieldCount())
        throw AdoError(
            AdoErrorNumber::ItemNotFound,
            QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。(%1)").arg(index));
    return AdoField(this, index);
}

AdoField AdoRecordset::Field(const QString& name) {
    requireOpen();
    for (int i = 0; i < FieldCount(); ++i)
        if (m_fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return AdoField(this, i);
    throw AdoError(
        AdoErrorNumber::ItemNotFound,
        QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。(%1)").arg(name));
}

// When there are no rows, both IsBOF and IsEOF are true whatever the position.
bool AdoRecordset::IsBOF() const { return m_position < 0 || m_store.rows() == 0; }

bool AdoRecordset::IsEOF() const { return m_position >= m_store.rows() || m_store.rows() == 0; }

// On an empty result requireCurrent throws, because BOF is true. Otherwise the move succeeds from
// any position.
void AdoRecordset::MoveFirst() {
    requireOpen();
    if (m_store.rows() == 0) requireCurrent();
    m_position = 0;
}

void AdoRecordset::MoveLast() {
    requireOpen();
    if (m_store.rows() == 0) requireCurrent();
    m_position = m_store.rows() - 1;
}

// From the last row this steps to rows(), which is EOF. A further call throws.
void AdoRecordset::MoveNext() {
    requireOpen();
    if (IsEOF()) requireCurrent();
    ++m_position;
}

// From row 0 this steps to -1, which is BOF. A further call throws.
void AdoRecordset::MovePrevious() {
    requireOpen();
    if (IsBOF()) requireCurrent();
    --m_position;
}

// For example, with 5 rows: position 2 gives 3, position 5 gives -3, position -1 gives -2. An
// empty result gives -3.
qsizetype AdoRecordset::AbsolutePosition() const {
    if (IsEOF() && m_store.rows() > 0) return -3;
    if (IsBOF()) return m_store.rows() == 0 ? -3 : -2;
    return m_position + 1;
}

// While adding, an index of a pending slot answers from m_pending without needing a current row;
// an unset slot gives an invalid QVariant. Any other index falls through to the stored row.
QVariant AdoRecordset::Value(int index) const {
    if (m_adding && index >= 0 && size_t(index) < m_pending.size())
        return m_pending[size_t(index)].value_or(QVariant());
    requireCurrent();
    if (index < 0 || index >= FieldCount())
        throw AdoError(
            AdoErrorNumber::ItemNotFound,
            QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。(%1)").arg(index));
    const auto cell = m_store.cell(m_position, index);
    if (cell.null) return {};
    const AdoFieldInfo& f = m_fields[size_t(index)];
    return decodeCell(f.type.kind, f.type.type, cell.data, cell.size);
}

// Builds the current row, then advances one row. After the last row, the next call throws through
// requireCurrent.
QString AdoRecordset::GetString() {
    requireCurrent();
    QString row;
    for (int i = 0; i < FieldCount(); ++i) {
        if (i > 0) row += u'\t';
        row += F_ValueText(Value(i));
    }
    row += u'\r';
    ++m_position;
    return row;
}

// Takes the name after the first FROM that stands at the start of the text or after whitespace,
// keeping brackets and quotes as written. For example, "SELECT * FROM dbo.[Order Items] WHERE x=1"
// gives "dbo.[Order Items]". With no FROM, the result is empty.
QString AdoRecordset::tableOfQuery(const QString& sql) {
    // FROM, then dotted parts that are [bracketed] (]] inside), "quoted" or plain words.
    static const QRegularExpression from(
        QStringLiteral(
            R"((?:^|\s)FROM\s+((?:\[(?:[^\]]|\]\])*\]|"(?:[^"]|"")*"|[^\s\[\]".,;()]+)(?:\s*\.\s*(?:\[(?:[^\]]|\]\])*\]|"(?:[^"]|"")*"|[^\s\[\]".,;()]+))*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(sql);
    return match.hasMatch() ? match.captured(1) : QString();
}
