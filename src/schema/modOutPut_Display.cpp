#include "schema/modOutPut.h"

#include "core/Cp932.h"
#include "core/clsString.h"

QString F_DisplayText(const QString& strText) {
    if (cp932ByteLength(strText) <= kDisplayLimitBytes) return strText;
    return QStringLiteral("サイズが大きいので途中までを表示しています。\r\n\r\n\r\n") +
           clsString().F_LeftByte(strText, kDisplayShownBytes);
}
