#include "output/modImport.h"

#include "basics/clsString.h"
#include "catalogue/modTypeTable.h"
#include "connection/AdoError.h"
#include "connection/AdoTypeMap.h"
#include "output/modImportBatch.h"

#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

constexpr long kTypeMismatch = 13;
constexpr qsizetype kShownValueChars = 60;

// The number forms below are scanned by hand: they are asked for every field
// of a file, where a regular expression costs more than the rest of the row.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype skipDigits(QStringView t, qsizetype i) {
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    return i;
}

// [+-]?(\d+\.?\d*|\.\d+) from i: the position after it, or -1.
qsizetype afterMantissa(QStringView t, qsizetype i) {
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype whole = skipDigits(t, i);
    if (whole > i) {
        if (whole < t.size() && t[whole] == u'.') return skipDigits(t, whole + 1);
        return whole;
    }
    if (i < t.size() && t[i] == u'.') {
        const qsizetype fraction = skipDigits(t, i + 1);
        if (fraction > i + 1) return fraction;
    }
    return -1;
}

// ^[+-]?(\d+\.?\d*|\.\d+)$
bool isPlainDecimal(QStringView t) { return afterMantissa(t, 0) == t.size(); }

// ^[+-]?(\d+\.?\d*|\.\d+)([EeDd][+-]?\d+)?$
bool isFloatText(QStringView t) {
    qsizetype i = afterMantissa(t, 0);
    if (i < 0) return false;
    if (i == t.size()) return true;
    const QChar e = t[i];
    if (e != u'E' && e != u'e' && e != u'D' && e != u'd') return false;
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype end = skipDigits(t, i);
    return end > i && end == t.size();
}

// ^-?\d+$
bool isWholeNumber(QStringView t) {
    const qsizetype start = !t.isEmpty() && t[0] == u'-' ? 1 : 0;
    const qsizetype end = skipDigits(t, start);
    return end > start && end == t.size();
}

bool readsAsTrue(const QString& text) {
    const QString trimmed = trimSpaces(text);
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    const auto number = F_ImportNumberText(trimmed);
    if (!number) return false;
    bool ok = false;
    const double value = number->toDouble(&ok);
    return ok && value != 0.0;
}

bool isLongText(int adoType) { return adoType == AdoType::LongVarChar || adoType == AdoType::LongVarWChar; }

// A floating-point number beyond the type's largest, which the conversion
// would turn into infinity. Exponents written with D read as E.
bool beyondFloat(const QString& text, double max) {
    QString compact = trimSpaces(text);
    compact.remove(u',');
    if (!isFloatText(compact)) return false;
    compact.replace(u'D', u'E').replace(u'd', u'e');
    bool ok = false;
    const double value = compact.toDouble(&ok);
    if (!ok && value == 0.0) return false;  // too small: the server rounds it to zero
    return !ok || !std::isfinite(value) || std::fabs(value) > max;
}

// A whole number outside the integer type's range.
bool beyondInteger(const QString& numberText, qint64 min, qint64 max) {
    if (!isWholeNumber(numberText)) return false;
    bool ok = false;
    const qint64 value = numberText.toLongLong(&ok);
    return !ok || value < min || value > max;
}

bool beyondRange(const ImportColumn& column, const QString& fieldText, const QString& numberText) {
    switch (column.field.type.type) {
        case AdoType::Double:
            return beyondFloat(fieldText, DBL_MAX);
        case AdoType::Single:
            return beyondFloat(fieldText, FLT_MAX);
        case AdoType::TinyInt:
        case AdoType::UnsignedTinyInt:
            return beyondInteger(numberText, 0, 255);
        case AdoType::SmallInt:
            return beyondInteger(numberText, -32768, 32767);
        case AdoType::Integer:
            return beyondInteger(numberText, INT32_MIN, INT32_MAX);
        case AdoType::BigInt:
            return beyondInteger(numberText, INT64_MIN, INT64_MAX);
        default:
            return false;
    }
}

QString shownValue(const QString& text) {
    return text.size() > kShownValueChars ? text.left(kShownValueChars) + QStringLiteral("…") : text;
}

}  // namespace

std::optional<QString> F_ImportNumberText(const QString& strText) {
    QString compact = trimSpaces(strText);
    compact.remove(u',');
    if (isPlainDecimal(compact)) {
        if (compact.startsWith(u'+')) compact.remove(0, 1);
        return compact;
    }
    // Exponents and &H/&O forms are read as the program reads numbers; a text
    // that is not wholly a number goes to the server as it is, to be refused
    // there rather than turned into 0.
    static const QRegularExpression other(
        QStringLiteral("^([+-]?(\\d+\\.?\\d*|\\.\\d+)[EeDd][+-]?\\d+|&[Hh][0-9A-Fa-f]+|&[Oo][0-7]+)$"));
    if (!other.match(compact).hasMatch()) return std::nullopt;
    clsString helper;
    const NumberOrText read = helper.F_StrToNumber(compact);
    if (!read.isNumber() || !std::isfinite(*read.number)) return std::nullopt;
    return QString::number(*read.number, 'g', 17);
}

int F_ImportInputClass(const ImportColumn& column) {
    if (column.intInputClass == 0 && isLongText(column.field.type.type)) return 1;
    return column.intInputClass;
}

ImportValue F_ImportValue(const ImportColumn& column, const ImportField& field, const DateReader& readDate) {
    using Fault = ImportOutcome::Fault;
    const int inputClass = F_ImportInputClass(column);
    if (field.text.isEmpty() && column.blnNullable && (!field.quoted || inputClass != 1)) return {QVariant()};
    switch (inputClass) {
        case 1:
            return {QVariant(field.text)};
        case 2: {
            const auto when = readDate ? readDate(trimSpaces(field.text)) : std::nullopt;
            if (!when) return {QVariant(), Fault::Unreadable};
            return {QVariant(*when)};
        }
        case 3: {
            if (column.field.type.kind == AdoCellKind::Bool) return {QVariant(readsAsTrue(field.text))};
            const auto number = F_ImportNumberText(field.text);
            if (beyondRange(column, field.text, number.value_or(QString()))) return {QVariant(), Fault::OutOfRange};
            if (number) return {QVariant(*number)};
            return {QVariant(trimSpaces(field.text))};
        }
        default:
            return {QVariant(), Fault::Unreadable};
    }
}

ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch) {
    ImportOutcome outcome;
    std::vector<AdoFieldInfo> filled;
    std::vector<size_t> used;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (F_ImportInputClass(columns[i]) == 0) continue;
        filled.push_back(columns[i].field);
        used.push_back(i);
    }
    const auto fail = [&](size_t record, ImportOutcome::Fault fault, long number, const QString& description) {
        outcome.status = ImportOutcome::Status::Failed;
        outcome.fault = fault;
        outcome.intFailedRecord = int(record) + 1;
        outcome.intFailedLine = record < records.size() ? records[record].lineNumber : 0;
        outcome.failure = Failure{number, description};
        return outcome;
    };
    ImportBatchWriter writer(link, strTable, filled, intRowsPerBatch);
    // Every record before the one at fault has been stored, so the writer's
    // count names it.
    const auto refused = [&](const AdoError& e) {
        outcome.intStored = writer.stored();
        return fail(size_t(writer.stored()), ImportOutcome::Fault::Refused, e.number(), e.description());
    };
    try {
        for (size_t k = 0; k < records.size(); ++k) {
            if (blnContinue && !blnContinue()) {
                writer.Flush();
                outcome.intStored = writer.stored();
                outcome.status = ImportOutcome::Status::Stopped;
                return outcome;
            }
            const auto& fields = records[k].fields;
            std::vector<QVariant> values(used.size());
            for (size_t j = 0; j < used.size(); ++j) {
                const size_t c = used[j];
                const ImportField empty;
                const ImportField& field = c < fields.size() ? fields[c] : empty;
                ImportValue value = F_ImportValue(columns[c], field, readDate);
                if (value.fault != ImportOutcome::Fault::None) {
                    writer.Flush();
                    outcome.intStored = writer.stored();
                    fail(k, value.fault, kTypeMismatch, QStringLiteral("型が一致しません。"));
                    outcome.intFailedColumn = int(c) + 1;
                    outcome.strColumnName = columns[c].field.name;
                    outcome.strTypeName = F_GetTypeName(columns[c].field.type.type);
                    outcome.strValue = field.text;
                    return outcome;
                }
                values[j] = std::move(value.value);
            }
            writer.Add(std::move(values));
        }
        writer.Flush();
    } catch (const AdoError& e) { return refused(e); }
    outcome.intStored = writer.stored();
    return outcome;
}

QString F_ImportOutcomeText(const ImportOutcome& outcome) {
    using Fault = ImportOutcome::Fault;
    switch (outcome.status) {
        case ImportOutcome::Status::Completed:
            return QStringLiteral("インポートが完了しました。");
        case ImportOutcome::Status::Stopped:
            return QStringLiteral("インポート処理を中断しました(インポート件数") + QString::number(outcome.intStored) +
                   u')';
        case ImportOutcome::Status::Failed:
            break;
    }
    QString text = QString::number(outcome.intFailedLine) + QStringLiteral("行目でエラー\r\n\r\n");
    const QString column = QStringLiteral("%1列目[%2]の値「%3」")
                               .arg(outcome.intFailedColumn)
                               .arg(outcome.strColumnName, shownValue(outcome.strValue));
    if (outcome.fault == Fault::Unreadable)
        text += column + QStringLiteral("を%1型の値として読み取れません。").arg(outcome.strTypeName);
    else if (outcome.fault == Fault::OutOfRange)
        text += column + QStringLiteral("は%1型の範囲を超えています。").arg(outcome.strTypeName);
    else
        text += outcome.failure.value_or(Failure{}).text();
    text += QStringLiteral("\r\n\r\n");
    text += outcome.intStored > 0
                ? QStringLiteral("この行より前の%1件はインポートされています。").arg(outcome.intStored)
                : QStringLiteral("インポートされたデータはありません。");
    return text;
}
