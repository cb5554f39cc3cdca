/*
 * Converts Japanese text between full and half width and between the two kana sets, by table
 * lookup for kana and fixed offsets for ASCII and hiragana. F_ConvertText picks one of the
 * anonymous helpers by mode, and F_EditorText turns line breaks into the form the edit boxes hold.
 */
#include "console/modTextConvert.h"

namespace {

// Half-width katakana U+FF61..U+FF9F and their full-width forms, in order.
const QString kHalfKana = QStringLiteral("｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ");
// Same length and order as kHalfKana, so an index found in one names the matching character in the
// other; toWide and toNarrow both depend on this.
const QString kWideKana = QStringLiteral(
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリル"
    "レロワン゛゜");
// Kana that take the voiced (゛) and semi-voiced (゜) marks.
const QString kVoicedBase = QStringLiteral("カキクケコサシスセソタチツテトハヒフヘホウ");
// Parallel to kVoicedBase index for index: カ at 0 gives ガ at 0. kSemiVoiced pairs with kSemiBase
// the same way.
const QString kVoiced = QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ");
const QString kSemiBase = QStringLiteral("ハヒフヘホ");
const QString kSemiVoiced = QStringLiteral("パピプペポ");

constexpr char16_t kHalfVoiced = u'ﾞ';
constexpr char16_t kHalfSemi = u'ﾟ';

QString toWide(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ') {
            out += QChar(0x3000);
        } else if (c >= 0x21 && c <= 0x7E) {
            out += QChar(char16_t(c - 0x21 + 0xFF01));
        } else if (const qsizetype k = kHalfKana.indexOf(QChar(c)); k >= 0) {
            QChar wide = kWideKana[k];
            // A following half-width mark is folded into the kana and skipped: ｶ then ﾞ gives カ,
            // then ガ, as one output character. A mark after a kana that takes none is not skipped
            // and is converted on its own.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == kHalfVoiced && kVoicedBase.contains(wide)) {
                wide = kVoiced[kVoicedBase.indexOf(wide)];
                ++i;
            } else if (next == kHalfSemi && kSemiBase.contains(wide)) {
                wide = kSemiVoiced[kSemiBase.indexOf(wide)];
                ++i;
            }
            out += wide;
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString toNarrow(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000) {
            out += u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(char16_t(c - 0xFF01 + 0x21));
        } else if (const qsizetype v = kVoiced.indexOf(ch); v >= 0) {
            out += kHalfKana[kWideKana.indexOf(kVoicedBase[v])];
            out += QChar(kHalfVoiced);
        } else if (const qsizetype s = kSemiVoiced.indexOf(ch); s >= 0) {
            out += kHalfKana[kWideKana.indexOf(kSemiBase[s])];
            out += QChar(kHalfSemi);
        } else if (const qsizetype k = kWideKana.indexOf(ch); k >= 0) {
            out += kHalfKana[k];
        } else if (c == u'ヮ' || c == u'ヵ' || c == u'ヶ') {
            // No half-width small forms: the plain ones, as the platform does.
            out += kHalfKana[kWideKana.indexOf(c == u'ヮ' ? u'ワ' : c == u'ヵ' ? u'カ' : u'ケ')];
        } else {
            out += ch;
        }
    }
    return out;
}

// Hiragana U+3041..U+3096 and ゝゞ sit 0x60 below their katakana.
QString shiftKana(const QString& text, bool toKatakana) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        // Example: ぁ 0x3041 + 0x60 = 0x30A1 ァ. Characters outside both ranges are left as they
        // are.
        if (toKatakana && ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E))
            ch = QChar(char16_t(c + 0x60));
        else if (!toKatakana && ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE))
            ch = QChar(char16_t(c - 0x60));
    }
    return out;
}

}  // namespace

QString F_ConvertText(const QString& strText, TextConvert mode) {
    switch (mode) {
        case TextConvert::Wide:
            return toWide(strText);
        case TextConvert::Narrow:
            return toNarrow(strText);
        case TextConvert::Katakana:
            return shiftKana(strText, true);
        case TextConvert::Hiragana:
            return shiftKana(strText, false);
        case TextConvert::Upper:
            return strText.toUpper();
        case TextConvert::Lower:
            return strText.toLower();
    }
    // Reached only for a value outside the six modes, and then the text comes back unchanged.
    return strText;
}

QString F_EditorText(const QString& strText) {
    QString text = strText;
    // CR LF is replaced first, so the later removal drops only lone CR: a CR LF b CR c gives a LF
    // b c.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.remove(u'\r');
}
