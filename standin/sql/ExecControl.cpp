// Control of flow inside a batch: conditions, DECLARE, SELECT @v = ... and RAISERROR.
#include "catalog/AsciiCase.h"
#include "sql/Conversion.h"
#include "sql/Errors.h"
#include "sql/Executor.h"
#include "sql/RaiserrorText.h"
#include "sql/SqliteErrors.h"
#include "sql/StorageCodec.h"
#include "types/TypeTraits.h"

#include <sqlite3.h>

#include <algorithm>

namespace standin::sql {

namespace {

// The number RAISERROR gives a message written as text.
constexpr int32_t kRaisedNumber = 50000;

// The first word of a statement, which SQL Server names when what comes
// before it was no condition.
std::string firstWord(const std::string& text) {
    // Stops at whitespace or '('; at least one character is kept, so "WHILE(1=1)" gives "WHILE"
    // and "(x" gives "(".
    size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' && text[end] != '\n' &&
           text[end] != '(')
        ++end;
    return text.substr(0, std::max<size_t>(end, 1));
}

int64_t wholeNumber(const std::pair<Value, ColumnType>& v) {
    // NULL gives 0, as does a converted value that is not held as int64_t.
    if (v.first.isNull()) return 0;
    const Value n = convertValue(v.first, v.second, ColumnType{SqlType::Int}, 0, false);
    const auto* x = std::get_if<int64_t>(&n.v);
    return x ? *x : 0;
}

void assign(Variable& target, const Value& v, const ColumnType& t) {
    // NULL stays NULL without conversion; anything else converts to the variable's declared type.
    target.value = v.isNull() ? Value{} : convertValue(v, t, target.type, 0, false);
}

}  // namespace

// Binds the expression with an empty scope, so it can name no column, and lets SQLite evaluate it;
// NULL and false both give 0 from the CASE, so both count as false.
bool Executor::condition(const Statement& s) {
    Binder b(env());
    Scope none;
    BExpr x = b.bind(*s.expr, none);
    // The message names the first word of the statement that follows the condition.
    if (!x.boolean)
        raise(4145, 15, 1,
              "An expression of non-boolean type specified in a context where a condition is expected, near '" +
                  firstWord(s.body.at(0)->text) + "'.");
    SqliteStatement q(db().handle(), "SELECT CASE WHEN " + x.sql + " THEN 1 ELSE 0 END", tsqlFailures());
    for (size_t i = 0; i < b.params().size(); ++i) q.bindValue(static_cast<int>(i + 1), b.params()[i]);
    return q.step() && sqlite3_column_int(q.get(), 0) == 1;
}

void Executor::declare(const Statement& s) {
    for (size_t i = 0; i < s.declarations.size(); ++i) {
        const auto& [name, type] = s.declarations[i];
        // A DECLARE met again in a loop keeps the value: declaring is not assigning.
        auto [it, added] = st_.variables.try_emplace(upperAscii(name));
        if (added) it->second.type = type;
        // initialValues may be shorter than declarations or hold nulls for names with no
        // initializer.
        if (i < s.initialValues.size() && s.initialValues[i]) {
            auto [v, t] = evaluate(*s.initialValues[i]);
            assign(it->second, v, t);
        }
    }
    done(false, 0);
}

void Executor::selectAssign(const Statement& s) {
    const SelectStmt& sel = *s.select;
    const QuerySpec& spec = sel.parts[0];
    std::vector<Variable*> targets;
    for (const auto& item : spec.items) {
        // Every item must assign and no UNION part or INTO may join; one non-assigning item
        // rejects the whole statement with 141.
        if (item.assignTo.empty() || sel.parts.size() > 1 || spec.into)
            raise(141, 15, 1,
                  "A SELECT statement that assigns a value to a variable must not be combined with data-retrieval "
                  "operations.");
        const auto it = st_.variables.find(upperAscii(item.assignTo));
        if (it == st_.variables.end()) raise(137, 15, 1, "Must declare the scalar variable \"" + item.assignTo + "\".");
        targets.push_back(&it->second);
    }
    Binder b(env());
    CompiledQuery q = b.compileSelect(sel);
    SqliteStatement stmt(db().handle(), q.sql, tsqlFailures());
    for (size_t i = 0; i < q.params.size(); ++i) stmt.bindValue(static_cast<int>(i + 1), q.params[i]);
    uint64_t rows = 0;
    // Under FMTONLY the query is prepared but no row is read, so the variables keep their values
    // and the count is 0.
    if (!st_.fmtOnly) {
        // Each row assigns in turn; the variables keep the last one's values.
        while (stmt.step()) {
            for (size_t c = 0; c < targets.size(); ++c)
                assign(*targets[c], columnValue(stmt.get(), static_cast<int>(c), q.columns[c].type), q.columns[c].type);
            ++rows;
        }
    }
    st_.rowCount = static_cast<int64_t>(rows);
    done(true, rows);
}

void Executor::raiserror(const Statement& s) {
    const auto message = evaluate(*s.expr);
    int64_t severity = 16;
    int64_t state = 1;
    std::string text;
    int32_t number = kRaisedNumber;
    // One argument means the old form: the expression gives the number and the argument the text,
    // while severity and state stay 16 and 1.
    if (s.args.size() == 1) {
        // RAISERROR number 'text': the old form names its number.
        number = static_cast<int32_t>(wholeNumber(message));
        const auto t = evaluate(*s.args[0].second);
        text = t.first.isNull() ? std::string() : valueText(t.first, t.second);
    } else {
        severity = wholeNumber(evaluate(*s.args[0].second));
        state = wholeNumber(evaluate(*s.args[1].second));
        std::vector<std::pair<Value, ColumnType>> values;
        for (size_t i = 2; i < s.args.size(); ++i) values.push_back(evaluate(*s.args[i].second));
        const bool withLog = std::find(s.setWords.begin(), s.setWords.end(), "LOG") != s.setWords.end();
        // Severity above 18 is accepted only with WITH LOG.
        if (severity > 18 && !withLog)
            raise(2754, 16, 1,
                  "Error severity levels greater than 18 can only be specified by members of the sysadmin role, using "
                  "the WITH LOG option.");
        // An integer first argument names a catalogue message; the number is checked first (2732),
        // and any number that passes ends in 18054.
        if (familyOf(message.second.type) == Family::Int) {
            const int64_t id = wholeNumber(message);
            if (id < 13000 || id == kRaisedNumber)
                raise(2732, 16, 1,
                      "Error number " + std::to_string(id) +
                          " is invalid. The number must be from 13000 through 2147483647 and it cannot be 50000.");
            // No message is ever added to this server's catalogue.
            raise(18054, 16, 1,
                  "Error " + std::to_string(id) + ", severity " + std::to_string(severity) + ", state " +
                      std::to_string(state) +
                      " was raised, but no message with that error number was found in sys.messages. If error is "
                      "larger than 50000, make sure the user-defined message is added using sp_addmessage.");
        }
        const std::string format = message.first.isNull() ? std::string() : valueText(message.first, message.second);
        // The format text takes the remaining arguments through raiserrorText.
        text = raiserrorText(format, values);
    }
    // Negative severity or state becomes 1, then the values clamp to 0..25 and 0..255; severity
    // 30, say, is sent as 25 and so thrown.
    severity = std::clamp<int64_t>(severity < 0 ? 1 : severity, 0, 25);
    state = std::clamp<int64_t>(state < 0 ? 1 : state, 0, 255);
    Message m = makeMessage(number, static_cast<uint8_t>(severity), static_cast<uint8_t>(state), text);
    m.line = s.line;
    // Severity 11 and above ends the statement as an error; lower ones go out as informational
    // messages and the statement completes.
    if (severity >= 11) throw SqlError(m);
    // Severity 10 travels as 0, as SQL Server's own informational messages do.
    if (severity == 10) m.severity = 0;
    sink_.info(m);
    // NOWAIT flushes the sink so the message is sent at once.
    if (std::find(s.setWords.begin(), s.setWords.end(), "NOWAIT") != s.setWords.end()) sink_.flush();
    done(false, 0);
}

}  // namespace standin::sql
