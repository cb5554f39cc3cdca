#include "output/modImportFile.h"

#include "basics/clsText.h"

namespace {
const QString kConsequence = QStringLiteral("インポートは行いません。");
}  // namespace

Outcome<QString> F_DecodeImportBytes(const QByteArray& bytes, TextEncoding encoding) {
    return encoding.F_Decode(bytes, kConsequence);
}

Outcome<QString> F_ReadImportFile(const QString& strPath, TextEncoding encoding) {
    return clsText().F_GetTextB(strPath, true, encoding, kConsequence);
}
