#include "output/modOthers_S_Batch.h"

#include "basics/modCommon.h"
#include "basics/modIdentifiers.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "connection/OdbcLinkPool.h"
#include "output/modOthers_S_Design.h"
#include "output/modOthers_S_Excel.h"
#include "output/modOthers_S_Report.h"
#include "schema/modOutPut.h"
#include "services/modFailureOnce.h"

#include <QDir>
#include <QElapsedTimer>

QString F_BatchExtension(int intContent) {
    static const char* ext[] = {".csv", ".txt", ".xlsx", ".xlsx", ".sql"};
    return QString::fromLatin1(ext[qBound(0, intContent, 4)]);
}

QString F_BatchItemName(const QString& strItem, int intKind, bool blnNoSchema) {
    QString name = intKind == 2 ? strItem.section(u'\t', 0, 0).trimmed() : strItem;
    return blnNoSchema ? F_GetObjectName(name) : name;
}

QString F_CreateIndexText(const QString& strItem) {
    const QStringList parts = strItem.split(u'\t');
    const QString index = parts.value(0).trimmed();
    const QString flags = parts.value(1).trimmed();
    const QString table = parts.value(2).trimmed();
    return F_CreateIndexText(index, flags.endsWith(QStringLiteral("UQ")), table, F_GetIndexKeys(index, table));
}

int F_BatchItemKind(const BatchRequest& r, int intIndex) {
    return intIndex < r.lstKinds.size() ? r.lstKinds[intIndex] : r.intKind;
}

QString F_RepeatedName(const QStringList& lstItems, int intKind) {
    QStringList seen;
    for (const QString& item : lstItems) {
        const QString name = F_BatchItemName(item, intKind, true);
        if (seen.contains(name, Qt::CaseInsensitive)) return name;
        seen << name;
    }
    return {};
}

namespace {

// The text of one object for a text file; "" with strError set on failure.
QString objectText(const BatchRequest& r, int intKind, const QString& item, const QString& name, bool blnOneFile,
                   QString& strError) {
    const QString tail = blnOneFile ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    switch (intKind) {
        case 0:
        case 1: {
            gblnIsTable = intKind == 0;
            S_ReadTableInfo(item);
            if (gintColumnMax < 0) {
                strError = item;
                return {};
            }
            if (r.intContent == DesignCsv || r.intContent == DesignTxt) {
                const QString doc = F_DesignDocument(true, r.intContent == DesignCsv ? u',' : u'\t');
                return blnOneFile ? name + QStringLiteral("\r\n") + doc + QStringLiteral("\r\n") : doc;
            }
            if (intKind == 0) return F_CreateTableSQL(item) + tail;
            S_GetViewSource(item);
            return F_CreateViewSQL(item) + tail;
        }
        case 2: {
            // A heap has no index to create: it is left out.
            const QString text = F_CreateIndexText(item);
            return text.isEmpty() ? text : text + QStringLiteral(";") + tail;
        }
        default: {
            static const char* words[] = {"", "", "", "P", "FUNCT", "FUNCT", "FUNCT", "T"};
            const QString source = F_GetSourceText(item, QString::fromLatin1(words[qBound(3, intKind, 7)]));
            if (source.isEmpty()) strError = item;
            return source + QStringLiteral(";") + tail;
        }
    }
}

}  // namespace

QStringList F_BatchTargetFiles(const BatchRequest& r) {
    if (!r.blnSepFile) return {r.strPath};
    QStringList files;
    for (int i = 0; i < int(r.lstItems.size()); ++i)
        files << QDir(r.strPath).filePath(F_BatchItemName(r.lstItems[i], F_BatchItemKind(r, i), r.blnNoSchema) +
                                          F_BatchExtension(r.intContent));
    return files;
}

BatchResult F_RunBatch(const BatchRequest& r) {
    const AdoLinkReuseScope reuse;  // every object's catalogue queries on the same few logins
    // The catalogue readers report into this scope: one failure ends the run
    // and is told once, in the closing message.
    const FailureOnceScope failures(FailureOnceScope::Mode::Collect);
    BatchResult result;
    const auto fail = [&](const QString& failed, const QString& err) {
        result.strFailed = failed;
        if (failures.F_First())
            result.strReason = failures.F_First()->text();
        else if (err != failed)
            result.strReason = err;
    };
    const int total = int(r.lstItems.size());
    const bool excel = r.intContent == DesignExcel || r.intContent == DataExcel;
    // A big table is one object: its rows let the screen repaint and hear its
    // Stop button too, a few times a second rather than at every row.
    QElapsedTimer asked;
    OutputRun rows;
    rows.F_Continue = [&] {
        if (!r.F_Continue || (asked.isValid() && asked.elapsed() < 50)) return true;
        asked.restart();
        return r.F_Continue();
    };
    ExcelBook book;
    QString text;
    if (!r.blnSepFile && excel) {
        if (QString err = book.F_Begin(r.strPath); !err.isEmpty()) {
            fail(r.strPath, err);
            return result;
        }
    }
    for (int index = 0; index < total; ++index) {
        const QString& item = r.lstItems[index];
        const int kind = F_BatchItemKind(r, index);
        if (r.F_Continue && !r.F_Continue()) {
            result.blnStopped = true;
            break;
        }
        const QString name = F_BatchItemName(item, kind, r.blnNoSchema);
        const QString file = QDir(r.strPath).filePath(name + F_BatchExtension(r.intContent));
        QString err;
        if (excel && kind <= 1) {
            gblnIsTable = kind == 0;
            S_ReadTableInfo(item);
            if (gintColumnMax < 0) {
                // Nothing is written from a definition that could not be read; the
                // reader's failure, collected above, says why.
                fail(name, name);
                break;
            }
            if (r.intContent == DesignExcel) {
                if (r.blnSepFile)
                    err = F_WriteExcelDesign(file, name, true, true);
                else
                    err = book.F_AddDesignSheet(name, true, true);
            } else {
                const QString sql = QStringLiteral("SELECT * FROM ") + F_AddOwnerBracket(item);
                // An empty table still gets its sheet, with the heading only.
                const OutputResult out = r.blnSepFile ? F_WriteExcelFast(sql, file, name, rows, true)
                                                      : book.F_AddDataSheet(sql, name, true, false, rows, true, true);
                if (out.end == OutputEnd::Stopped) {
                    result.blnStopped = true;
                    break;
                }
                if (out.end == OutputEnd::NoData) result.lstEmpty << name;
                result.lngCellsCut += out.lngCellsCut;
                if (out.end != OutputEnd::Written && out.end != OutputEnd::NoData) err = F_OutputResultText(out);
            }
        } else {
            QString missing;
            const QString piece = objectText(r, kind, item, name, !r.blnSepFile, missing);
            if (!missing.isEmpty())
                err = missing;
            else if (r.blnSepFile && !piece.isEmpty())  // nothing for a heap, not even an empty file
                err = F_FinishTextFile(file, piece);
            else
                text += piece;
        }
        // A catalogue step that failed leaves the object's output incomplete.
        if (err.isEmpty() && failures.F_First()) err = item;
        if (!err.isEmpty()) {
            fail(name, err == item ? name : err);
            break;
        }
        ++result.intDone;
        if (r.S_Progress) r.S_Progress(total > 0 ? result.intDone * 100 / total : 100);
    }
    if (!r.blnSepFile) {
        QString err;
        if (!result.strFailed.isEmpty()) {
            book.S_Abandon();
        } else if (r.intContent == DesignExcel || r.intContent == DataExcel) {
            err = book.F_Finish();
        } else {
            if (r.intContent == CreateSql) text.replace(QStringLiteral("\r\n;"), QStringLiteral(";\r\n"));
            err = F_FinishTextFile(r.strPath, text);
        }
        if (!err.isEmpty()) fail(r.strPath, err);
    }
    return result;
}

namespace {

QString closingHead(const BatchRequest& r, const BatchResult& result, bool blnQuiet) {
    if (!result.strFailed.isEmpty())
        return QStringLiteral("[") + result.strFailed + QStringLiteral("]の出力で処理を中止しました。") +
               (result.intDone > 0 && r.blnSepFile
                    ? QStringLiteral("(それまでの%1件は出力されています)").arg(result.intDone)
                    : QStringLiteral("(ファイルは出力されていません)")) +
               (result.strReason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + result.strReason);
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
