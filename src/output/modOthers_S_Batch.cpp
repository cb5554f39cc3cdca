#include "output/modOthers_S_Batch.h"

#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modFileName.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_SourceBatch.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "catalogue/modDBInfo_S_TableBatch.h"
#include "connection/OdbcLinkPool.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Report.h"
#include "schema/modOutPut.h"
#include "services/modFailureOnce.h"

#include <QElapsedTimer>

QString F_BatchExtension(int intContent) {
    static const char* ext[] = {".csv", ".txt", ".xlsx", ".xlsx", ".sql"};
    return QString::fromLatin1(ext[qBound(0, intContent, 4)]);
}

QString F_BatchItemName(const ListObject& item, bool blnNoSchema) {
    return blnNoSchema ? item.object.name : item.object.F_Display();
}

QString F_CreateIndexText(const ListObject& index) {
    return F_CreateIndexText(index.object, index.label.endsWith(QStringLiteral("UQ")), index.table,
                             F_GetIndexKeys(index.object, index.table));
}

int F_BatchItemKind(const BatchRequest& r, int intIndex) {
    return intIndex < r.lstKinds.size() ? r.lstKinds[intIndex] : r.intKind;
}

QString F_RepeatedName(const QList<ListObject>& lstObjects) {
    QStringList seen;
    for (const ListObject& item : lstObjects) {
        const QString name = F_BatchItemName(item, true);
        if (seen.contains(name, Qt::CaseInsensitive)) return name;
        seen << name;
    }
    return {};
}

namespace {

// How objectText reads an object: the model of a table or view (true when
// it was read whole just now, with the others of its slice), and the stored
// text of a view or module.
struct ObjectReaders {
    std::function<bool()> table;
    std::function<QString()> source;
};

// The source texts a run reads: views for their CREATE text, and modules.
const char* const kSourceWords[] = {"", "V", "", "P", "FUNCT", "FUNCT", "FUNCT", "T"};

// The text of one object for a text file; blnUnread set when its definition
// or source could not be read.
QString objectText(const BatchRequest& r, int intKind, const ListObject& item, const QString& name, bool blnOneFile,
                   const ObjectReaders& read, bool& blnUnread) {
    const QString tail = blnOneFile ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    switch (intKind) {
        case 0:
        case 1: {
            gblnIsTable = intKind == 0;
            const bool readWhole = read.table();
            if (gintColumnMax < 0) {
                blnUnread = true;
                return {};
            }
            if (r.intContent == DesignCsv || r.intContent == DesignTxt) {
                const QString doc = F_DesignDocument(true, r.intContent == DesignCsv ? u',' : u'\t');
                return blnOneFile ? name + QStringLiteral("\r\n") + doc + QStringLiteral("\r\n") : doc;
            }
            if (intKind == 0) return F_CreateTableSQL(item.object, !readWhole) + tail;
            gstrViewSource = read.source();
            return F_CreateViewSQL(item.object) + tail;
        }
        case 2: {
            // A heap has no index to create: it is left out.
            const QString text = F_CreateIndexText(item);
            return text.isEmpty() ? text : text + QStringLiteral(";") + tail;
        }
        default: {
            const QString source = read.source();
            if (source.isEmpty()) blnUnread = true;
            return source + QStringLiteral(";") + tail;
        }
    }
}

}  // namespace

Outcome<QStringList> F_BatchTargetFiles(const BatchRequest& r) {
    if (!r.blnSepFile) return QStringList{r.strPath};
    QStringList names;
    for (const ListObject& item : r.lstObjects) names << F_BatchItemName(item, r.blnNoSchema);
    return F_DistinctFiles(r.strPath, names, F_BatchExtension(r.intContent));
}

namespace {

// One run of the batch: the request, what it has found so far, and the
// open one-file outputs. Each step below is one part of F_RunBatch.
class BatchRun {
public:
    explicit BatchRun(const BatchRequest& r)
        : m_r(r),
          m_files(F_BatchTargetFiles(r)),
          m_excel(r.intContent == DesignExcel || r.intContent == DataExcel),
          m_tables(tableNames(r)),
          m_sources(sourceNames(r), sourceKinds(r)) {
        // A big table is one object: its rows let the screen repaint and hear its
        // Stop button too, a few times a second rather than at every row.
        m_rows.F_Continue = [this] {
            if (!m_r.F_Continue || (m_asked.isValid() && m_asked.elapsed() < 50)) return true;
            m_asked.restart();
            return m_r.F_Continue();
        };
    }

    BatchRun(const BatchRun&) = delete;  // m_rows asks this run
    BatchRun& operator=(const BatchRun&) = delete;

    BatchResult run() {
        if (!begin()) return m_result;
        const int total = int(m_r.lstObjects.size());
        for (int index = 0; index < total; ++index) {
            if (m_r.F_Continue && !m_r.F_Continue()) {
                m_result.blnStopped = true;
                break;
            }
            if (!writeObject(index)) break;
            ++m_result.intDone;
            if (m_r.S_Progress) m_r.S_Progress(total > 0 ? m_result.intDone * 100 / total : 100);
        }
        finishOneFile();
        return m_result;
    }

private:
    // The tables and views of the run, an empty name for other objects.
    static ObjectNames tableNames(const BatchRequest& r) {
        ObjectNames names;
        for (int i = 0; i < int(r.lstObjects.size()); ++i)
            names << (F_BatchItemKind(r, i) <= 1 ? r.lstObjects[i].object : ObjectName{});
        return names;
    }

    // The views whose CREATE text is written and the modules, "" for other objects.
    static bool readsSource(const BatchRequest& r, int index) {
        const int kind = F_BatchItemKind(r, index);
        return kind >= 3 || (kind == 1 && r.intContent == CreateSql);
    }
    static ObjectNames sourceNames(const BatchRequest& r) {
        ObjectNames names;
        for (int i = 0; i < int(r.lstObjects.size()); ++i)
            names << (readsSource(r, i) ? r.lstObjects[i].object : ObjectName{});
        return names;
    }
    static QStringList sourceKinds(const BatchRequest& r) {
        QStringList kinds;
        for (int i = 0; i < int(r.lstObjects.size()); ++i)
            kinds << QString::fromLatin1(kSourceWords[qBound(0, F_BatchItemKind(r, i), 7)]);
        return kinds;
    }

    // Records the failed object and the reason to show: the failure the
    // catalogue readers reported first, else the writer's failure if any.
    void fail(const QString& failed, MaybeFailure writer) {
        m_result.strFailed = failed;
        if (m_failures.F_First()) {
            m_result.reason = m_failures.F_First();
            m_result.blnReasonNumbered = true;
        } else if (writer) {
            m_result.reason = std::move(writer);
        }
    }

    // Refuses a run whose objects would not each get a file of their own in
    // the folder; opens the one workbook of a one-file Excel run. False when
    // nothing may be written.
    bool begin() {
        if (!m_files) {
            fail(m_r.strPath, m_files.failure());
            return false;
        }
        if (m_r.blnSepFile || !m_excel) return true;
        const ExcelRows rows = m_r.intContent == DataExcel ? ExcelRows::Streamed : ExcelRows::Held;
        if (MaybeFailure failure = m_book.F_Begin(m_r.strPath, rows)) {
            fail(m_r.strPath, std::move(failure));
            return false;
        }
        return true;
    }

    // Writes item index; false when the run ends there (stopped or failed).
    bool writeObject(int index) {
        const ListObject& item = m_r.lstObjects[index];
        const int kind = F_BatchItemKind(m_r, index);
        const QString name = F_BatchItemName(item, m_r.blnNoSchema);
        const QString file = m_r.blnSepFile ? m_files.value()[index] : QString();
        MaybeFailure failure;
        bool unread = false;
        if (m_excel && kind <= 1) {
            gblnIsTable = kind == 0;
            m_tables.F_Load(index);
            if (gintColumnMax < 0) {
                // Nothing is written from a definition that could not be read; the
                // reader's failure, collected above, says why.
                fail(name, std::nullopt);
                return false;
            }
            if (m_r.intContent == DesignExcel)
                failure = m_r.blnSepFile ? F_WriteExcelDesign(file, name, true, true)
                                         : m_book.F_AddDesignSheet(name, true, true);
            else if (!writeDataSheet(item, name, file, failure))
                return false;
        } else {
            failure = writeText(index, kind, item, name, file, unread);
        }
        // A catalogue step that failed leaves the object's output incomplete.
        if (failure || unread || m_failures.F_First()) {
            fail(name, std::move(failure));
            return false;
        }
        return true;
    }

    // All the rows of one table or view on a sheet; false when stopped.
    bool writeDataSheet(const ListObject& item, const QString& name, const QString& file, MaybeFailure& failure) {
        const QString sql = QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(item.object);
        // An empty table still gets its sheet, with the heading only.
        OutputResult out = m_r.blnSepFile ? F_WriteExcelFast(sql, file, name, m_rows, true)
                                          : m_book.F_AddDataSheet(sql, name, true, false, m_rows, true, true);
        // The one workbook is dropped after a failure: none of its rows stay.
        if (!m_r.blnSepFile && !out.ok()) out.lngRows = 0;
        if (out.end == OutputEnd::Stopped) {
            m_result.blnStopped = true;
            return false;
        }
        if (out.end == OutputEnd::NoData) m_result.lstEmpty << name;
        m_result.lngCellsCut += out.lngCellsCut;
        if (out.end != OutputEnd::Written && out.end != OutputEnd::NoData)
            failure = Failure{0, F_OutputResultText(out)};
        return true;
    }

    // The text of one object, to its own file or kept for the one file; the
    // writer's failure, or blnUnread set when its text could not be read.
    MaybeFailure writeText(int index, int kind, const ListObject& item, const QString& name, const QString& file,
                           bool& blnUnread) {
        const QString piece =
            objectText(m_r, kind, item, name, !m_r.blnSepFile,
                       {[&] { return m_tables.F_Load(index); }, [&] { return m_sources.F_Text(index); }}, blnUnread);
        if (blnUnread) return std::nullopt;
        if (m_r.blnSepFile && !piece.isEmpty())  // nothing for a heap, not even an empty file
            return F_FinishTextFile(file, piece, m_r.encoding);
        m_text += piece;
        return std::nullopt;
    }

    // Closes the one file: abandoned after a failure, else written out.
    void finishOneFile() {
        if (m_r.blnSepFile) return;
        MaybeFailure failure;
        if (!m_result.strFailed.isEmpty()) {
            m_book.S_Abandon();
        } else if (m_excel) {
            failure = m_book.F_Finish();
        } else {
            if (m_r.intContent == CreateSql) m_text.replace(QStringLiteral("\r\n;"), QStringLiteral(";\r\n"));
            failure = F_FinishTextFile(m_r.strPath, m_text, m_r.encoding);
        }
        if (failure) fail(m_r.strPath, std::move(failure));
    }

    const BatchRequest& m_r;
    const Outcome<QStringList> m_files;  // one per object, or the one file
    const bool m_excel;
    const AdoLinkReuseScope m_reuse;  // every object's catalogue queries on the same few logins
    TableReadAhead m_tables;          // the definitions, read a slice of objects at a time
    SourceReadAhead m_sources;        // the stored texts, likewise
    // The catalogue readers report into this scope: one failure ends the run
    // and is told once, in the closing message.
    const FailureOnceScope m_failures{FailureOnceScope::Mode::Collect};
    BatchResult m_result;
    QElapsedTimer m_asked;
    OutputRun m_rows;
    ExcelBook m_book;
    QString m_text;
};

}  // namespace

BatchResult F_RunBatch(const BatchRequest& r) { return BatchRun(r).run(); }

namespace {

// The catalogue's failure as number CR LF description, a writer's as its text.
QString reasonText(const BatchResult& result) {
    if (!result.reason) return QString();
    return result.blnReasonNumbered ? result.reason->text() : clsText::F_FailureText(*result.reason);
}

QString closingHead(const BatchRequest& r, const BatchResult& result, bool blnQuiet) {
    if (!result.strFailed.isEmpty())
        return QStringLiteral("[%1]の出力で処理を中止しました。").arg(result.strFailed) +
               (result.intDone > 0 && r.blnSepFile
                    ? QStringLiteral("(それまでの%1件は出力されています)").arg(result.intDone)
                    : QStringLiteral("(ファイルは出力されていません)")) +
               (reasonText(result).isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reasonText(result));
    if (result.blnStopped) {
        if (!r.blnSepFile) return QStringLiteral("出力を中断しました");
        return result.intDone == 0 ? QStringLiteral("出力を中断しました")
                                   : QStringLiteral("出力を中断しました(途中までは出力されています)");
    }
    return blnQuiet ? QString() : QStringLiteral("出力が完了しました");
}

constexpr int kEmptyNamesShown = 20;

}  // namespace

QString F_BatchClosingText(const BatchRequest& r, const BatchResult& result, bool blnQuiet) {
    QStringList parts;
    if (const QString head = closingHead(r, result, blnQuiet); !head.isEmpty()) parts << head;
    if (!result.lstEmpty.isEmpty()) {
        QStringList names = result.lstEmpty.mid(0, kEmptyNamesShown);
        if (result.lstEmpty.size() > kEmptyNamesShown)
            names << QStringLiteral("ほか%1件").arg(result.lstEmpty.size() - kEmptyNamesShown);
        parts << QStringLiteral("次のオブジェクトにはデータがありません(見出しのみ出力しました)：\r\n") +
                     names.join(QStringLiteral("\r\n"));
    }
    if (result.lngCellsCut > 0) parts << F_CellsCutText(result.lngCellsCut);
    return parts.join(QStringLiteral("\r\n\r\n"));
}
