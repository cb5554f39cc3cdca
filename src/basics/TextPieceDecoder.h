#pragma once
// A file the user hands the program, read piece by piece (the fields of an
// import) so that it is never held whole. Pieces are cut only at bytes that
// no character of either encoding holds (line breaks, TAB, ",", the double
// quote), so each reads as it would inside the whole file. One converter
// serves every piece. Refusals read as TextEncoding::F_Decode's do.
#include "basics/TextEncoding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

class TextPieceDecoder {
public:
    // blnMarked: the file starts with the UTF-8 byte order mark, which the
    // caller has taken off; it is then UTF-8 whatever the encoding says.
    TextPieceDecoder(TextEncoding encoding, bool blnMarked);

    // The piece's text; nullopt when its bytes are not valid in the file's encoding.
    std::optional<QString> F_Decode(QByteArrayView bytes);
    // For a piece that does not read and starts on file line intFirstLine:
    // the line of its first bad byte.
    int F_BadLine(QByteArrayView bytes, int intFirstLine) const;
    // "N行目に<encoding>として読めない文字があります。", as F_Decode's refusal starts.
    QString F_RefusalText(int intLine) const;
    // The hint F_Decode's refusal ends with, when the piece reads in the other encoding; "" otherwise.
    QString F_RefusalHint(QByteArrayView bytes) const;

private:
    bool m_utf8;
    bool m_marked;
    QStringDecoder m_decoder;
};
