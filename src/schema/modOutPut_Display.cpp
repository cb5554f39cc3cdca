/*
 * Shortens a long statement for display, measuring in code page 932 bytes and putting the notice
 * and two blank lines before the part kept.
 */
#include "schema/modOutPut.h"

#include "basics/Cp932.h"
#include "basics/clsString.h"

QString F_DisplayText(const QString& strText) {
    if (cp932ByteLength(strText) <= kDisplayLimitBytes) return strText;
    return QStringLiteral("サイズが大きいので途中までを表示しています。\r\n\r\n\r\n") +
           clsString().F_LeftByte(strText, kDisplayShownBytes);
}
