#include "console/modHistory.h"

#include "basics/TextEncoding.h"
#include "basics/clsString.h"
#include "basics/clsText.h"
#include "basics/modCommon.h"
#include "basics/modPrivateFiles.h"
#include "basics/modSqlSecrets.h"

#include <QFileInfo>

std::array<QString, kHistorySlots> gstrHistory;
int gintHistoryMax = -1;
bool gblnHistoryChanged = false;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(const QString& strText) { return trimSpaces(strText).isEmpty(); }

}  // namespace

QString F_HistoryKey(const QString& strSQL) {
    QString key = trimSpaces(strSQL);
    key.replace(kCrLf, QStringLiteral(" "));
    return key.toUpper();
}

int F_FindHistory(const QString& strSQL) {
    const QString key = F_HistoryKey(strSQL);
    for (int i = 0; i <= gintHistoryMax && i < kHistorySlots; ++i)
        if (F_HistoryKey(gstrHistory[size_t(i)]) == key) return i;
    return -1;
}

void S_AddHistory(const QString& strRunSQL) {
    // The history is kept on disk and shown again: never a password in it.
    const QString strSQL = F_MaskSecrets(strRunSQL);
    int from = F_FindHistory(strSQL);
    if (from < 0) {
        if (gintHistoryMax < kHistorySlots - 1) ++gintHistoryMax;
        from = gintHistoryMax;
    }
    for (int k = from; k >= 1; --k) gstrHistory[size_t(k)] = gstrHistory[size_t(k - 1)];
    gstrHistory[0] = strSQL;
    gblnHistoryChanged = true;
}

void S_DeleteHistory(int intIndex) {
    if (intIndex < 0 || intIndex > gintHistoryMax) return;
    for (int k = intIndex; k < gintHistoryMax; ++k) gstrHistory[size_t(k)] = gstrHistory[size_t(k + 1)];
    gstrHistory[size_t(gintHistoryMax)].clear();
    --gintHistoryMax;
    gblnHistoryChanged = true;
}

int F_ParseHistory(const QString& strText, std::array<QString, kHistorySlots>& entries) {
    int last = -1;
    if (isBlank(strText)) return last;
    const QStringList parts = strText.split(kHistorySeparator + kCrLf);
    for (const QString& part : parts) {
        if (last == kHistorySlots - 1) break;
        QString bare = part;
        if (isBlank(bare.remove(kCrLf))) break;
        entries[size_t(++last)] = part;
    }
    return last;
}

QString F_HistoryFileText(const std::array<QString, kHistorySlots>& entries, int intMax) {
    QString text;
    for (int i = 0; i <= intMax && i < kHistorySlots; ++i)
        if (!isBlank(entries[size_t(i)])) text += entries[size_t(i)] + kCrLf + kHistorySeparator + kCrLf;
    if (isBlank(text)) return {};
    // Twice, so that runs of up to four line ends become one.
    text.replace(kCrLf + kCrLf, kCrLf);
    text.replace(kCrLf + kCrLf, kCrLf);
    return text;
}

void S_LoadHistory() {
    gintHistoryMax = -1;
    for (QString& slot : gstrHistory) slot.clear();
    // A missing or unreadable file is an empty history.
    const Outcome<QString> read = clsText().F_GetTextB(gstrHistoryPath, true);
    gintHistoryMax = F_ParseHistory(read ? read.value() : QString(), gstrHistory);
    // A file written before passwords were masked is written again, masked,
    // at the next close of the SQL screen.
    gblnHistoryChanged = false;
    for (int i = 0; i <= gintHistoryMax; ++i) {
        QString& slot = gstrHistory[size_t(i)];
        const QString masked = F_MaskSecrets(slot);
        if (masked == slot) continue;
        slot = masked;
        gblnHistoryChanged = true;
    }
}

void S_SaveHistory() {
    if (gstrHistoryPath.isEmpty() || !gblnHistoryChanged) return;
    const QString text = F_HistoryFileText(gstrHistory, gintHistoryMax);
    MaybeFailure failure;
    if (text.isEmpty()) {
        // Every entry deleted: an empty file, so that they do not come back.
        if (QFileInfo::exists(gstrHistoryPath)) failure = F_SaveFileAtomically(gstrHistoryPath, QByteArray());
    } else {
        // Replaced in one step: a failed write keeps the old history whole.
        failure = F_SaveFileAtomically(gstrHistoryPath, TextEncoding().F_Encode(text + kCrLf));
    }
    // A failed write is tried again at the next close.
    if (!failure) gblnHistoryChanged = false;
}
