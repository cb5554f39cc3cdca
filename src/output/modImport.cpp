/*
 * Runs an import. F_ImportRecords takes records one at a time from a source, converts the fields
 * of the filling columns through F_ImportValue, and queues each row in an ImportBatchWriter that
 * sends batches of INSERTs. The run ends when the source runs out or faults, when blnContinue says
 * stop, when a value cannot be converted, or when the database refuses a row. Each end takes its
 * count from the writer, so intStored matches what reached the table. F_ImportOutcomeText turns
 * the resulting ImportOutcome into the closing message.
 */
#include "output/modImport.h"

#include "catalogue/modTypeTable.h"
#include "connection/AdoError.h"
#include "output/modImportBatch.h"

namespace {

// The error number reported with any value that fails conversion.
constexpr long kTypeMismatch = 13;
constexpr qsizetype kShownValueChars = 60;

// Long values are cut for the message: a 75-character value shows its first 60 characters and an
// ellipsis.
QString shownValue(const QString& text) {
    return text.size() > kShownValueChars ? text.left(kShownValueChars) + QStringLiteral("…") : text;
}

ImportOutcome::Fault outcomeFault(ImportValueFault fault) {
    // Only OutOfRange keeps its own kind; any other value fault is reported as Unreadable.
    return fault == ImportValueFault::OutOfRange ? ImportOutcome::Fault::OutOfRange : ImportOutcome::Fault::Unreadable;
}

}  // namespace

ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, ImportRecordSource& source,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch) {
    ImportOutcome outcome;
    std::vector<AdoFieldInfo> filled;
    std::vector<size_t> used;
    // used[j] is the index, in columns and in each record, of the j-th filled column. With columns
    // A, B, C where B is not filled, used is {0, 2}.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!F_ImportFills(columns[i])) continue;
        filled.push_back(columns[i].field);
        used.push_back(i);
    }
    int read = 0;  // records taken from the source
    int line = 0;  // the file line of the last one
    const auto fail = [&](ImportOutcome::Fault fault, long number, const QString& description) {
        outcome.status = ImportOutcome::Status::Failed;
        outcome.fault = fault;
        outcome.failure = Failure{number, description};
    };
    ImportBatchWriter writer(link, strTable, filled, intRowsPerBatch);
    try {
        ImportRecord record;
        for (;;) {
            // The source's end flushes the queue. When it ended on a fault, the faulty record was
            // never returned, hence read + 1.
            if (!source.F_Next(record)) {
                writer.Flush();
                outcome.intStored = writer.stored();
                if (const auto& fault = source.fault()) {
                    fail(ImportOutcome::Fault::File, 0, fault->strText);
                    outcome.intFailedRecord = read + 1;
                    outcome.intFailedLine = fault->intLine;
                    outcome.fileFault = fault;
                }
                return outcome;
            }
            ++read;
            line = record.lineNumber;
            // The stop is asked after a record is read, so that record is not stored. An empty
            // function never stops the run.
            if (blnContinue && !blnContinue()) {
                writer.Flush();
                outcome.intStored = writer.stored();
                outcome.status = ImportOutcome::Status::Stopped;
                return outcome;
            }
            std::vector<QVariant> values(used.size());
            for (size_t j = 0; j < used.size(); ++j) {
                const size_t c = used[j];
                const ImportField empty;
                // A record shorter than the column list converts an empty field for each missing
                // one.
                const ImportField& field = c < record.fields.size() ? record.fields[c] : empty;
                ImportValue value = F_ImportValue(columns[c], field, readDate);
                if (value.fault != ImportValueFault::None) {
                    // Flushing before reporting stores the rows read so far. If that flush is
                    // refused, the catch below reports the refusal instead.
                    writer.Flush();
                    outcome.intStored = writer.stored();
                    fail(outcomeFault(value.fault), kTypeMismatch, QStringLiteral("型が一致しません。"));
                    outcome.intFailedRecord = read;
                    outcome.intFailedLine = line;
                    // The column number counts every column, filled or not, starting from 1.
                    outcome.intFailedColumn = int(c) + 1;
                    outcome.strColumnName = columns[c].field.name;
                    outcome.strTypeName = F_GetTypeName(columns[c].field.type.type);
                    outcome.strValue = field.text;
                    return outcome;
                }
                values[j] = std::move(value.value);
            }
            // Add may send a batch here, and that is where an AdoError can be thrown.
            writer.Add(std::move(values), line);
        }
    } catch (const AdoError& e) {
        // Every record before the one at fault has been stored, so the
        // writer's count names it.
        outcome.intStored = writer.stored();
        fail(ImportOutcome::Fault::Refused, e.number(), e.description());
        outcome.intFailedRecord = writer.stored() + 1;
        outcome.intFailedLine = writer.failedLine();
        return outcome;
    }
}

ImportOutcome F_ImportRecords(const std::shared_ptr<OdbcLink>& link, const QString& strTable,
                              const std::vector<ImportColumn>& columns, const std::vector<ImportRecord>& records,
                              const DateReader& readDate, const std::function<bool()>& blnContinue,
                              int intRowsPerBatch) {
    ImportRecordList source(records);
    return F_ImportRecords(link, strTable, columns, source, readDate, blnContinue, intRowsPerBatch);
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
    // A File fault whose details are missing falls through to the line-based message below.
    if (outcome.fault == Fault::File && outcome.fileFault) {
        // The fault names its own line; the records before it are whole and stored.
        QString text = outcome.fileFault->strText + outcome.fileFault->strHint + QStringLiteral("\r\n\r\n");
        text += outcome.intStored > 0 ? QStringLiteral(
                                            "ファイルの先頭から%1件はインポートされています。"
                                            "それより後はインポートされていません。")
                                            .arg(outcome.intStored)
                                      : QStringLiteral("インポートされたデータはありません。");
        return text;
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
