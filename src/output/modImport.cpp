#include "output/modImport.h"

#include "connection/AdoError.h"
#include "connection/AdoPreparedInsert.h"
#include "core/clsString.h"

#include <QRegularExpression>

namespace {

constexpr long kTypeMismatch = 13;

bool readsAsTrue(const QString& text) {
    const QString trimmed = trimSpaces(text);
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    const auto number = F_ImportNumberText(trimmed);
    if (!number) return false;
    bool ok = false;
    const double value = number->toDouble(&ok);
    return ok && value != 0.0;
}

}  // namespace

std::optional<QString> F_ImportNumberText(const QString& strText) {
    QString compact = trimSpaces(strText);
    compact.remove(u',');
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (plain.match(compact).hasMatch()) {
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
    if (!read.isNumber()) return std::nullopt;
    return QString::number(*read.number, 'g', 17);
}

std::optional<QVariant> F_ImportValue(const ImportColumn& column, const ImportField& field,
                                      const DateReader& readDate) {
    if (field.text.isEmpty() && column.blnNullable && (!field.quoted || column.intInputClass != 1)) return QVariant();
    switch (column.intInputClass) {
        case 1:
            return QVariant(field.text);
        case 2: {
            const auto when = readDate ? readDate(trimSpaces(field.text)) : std::nullopt;
            if (!when) return std::nullopt;
            return QVariant(*when);
        }
        case 3:
            if (column.field.type.kind == AdoCellKind::Bool) return QVariant(readsAsTrue(field.text));
            if (const auto number = F_ImportNumberText(field.text)) return QVariant(*number);
            return QVariant(trimSpaces(field.text));
        default:
            return std::nullopt;
    }
}

ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue) {
    ImportOutcome outcome;
    std::vector<AdoFieldInfo> filled;
    std::vector<size_t> used;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].intInputClass == 0) continue;
        filled.push_back(columns[i].field);
        used.push_back(i);
    }
    const auto fail = [&](int record, long number, const QString& description) {
        outcome.status = ImportOutcome::Status::Failed;
        outcome.intFailedRecord = record;
        outcome.lngNumber = number;
        outcome.strDescription = description;
        return outcome;
    };
    try {
        AdoPreparedInsert insert(link, strTable, filled);
        std::vector<QVariant> values(used.size());
        for (size_t k = 0; k < records.size(); ++k) {
            if (blnContinue && !blnContinue()) {
                outcome.status = ImportOutcome::Status::Stopped;
                return outcome;
            }
            const auto& fields = records[k].fields;
            for (size_t j = 0; j < used.size(); ++j) {
                const size_t c = used[j];
                const ImportField empty;
                const auto value = F_ImportValue(columns[c], c < fields.size() ? fields[c] : empty, readDate);
                if (!value) return fail(int(k) + 1, kTypeMismatch, QStringLiteral("型が一致しません。"));
                values[j] = *value;
            }
            try {
                insert.Insert(values);
            } catch (const AdoError& e) { return fail(int(k) + 1, e.number(), e.description()); }
            ++outcome.intStored;
        }
    } catch (const AdoError& e) { return fail(int(outcome.intStored) + 1, e.number(), e.description()); }
    return outcome;
}
