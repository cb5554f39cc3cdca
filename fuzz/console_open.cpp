// The SQL console's file open: any file becomes the edit box's text, and
// each of the edit list's conversions works on it.
#include "FuzzInput.h"
#include "basics/TextEncoding.h"
#include "basics/clsText.h"
#include "console/modTextConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Outcome<QString> read = clsText::F_GetTextBytes(fuzz::bytes(data, size), true);
    fuzz::check(bool(read), "a file of any size opens");
    const QString box = F_EditorText(read.value());
    fuzz::check(!box.contains(u'\r'), "the box holds no CR");
    for (TextConvert mode : {TextConvert::Wide, TextConvert::Narrow, TextConvert::Katakana, TextConvert::Hiragana,
                             TextConvert::Upper, TextConvert::Lower})
        F_ConvertText(box, mode);
    // A file opened in the option's encoding: read whole, or refused naming a line.
    for (TextEncoding::Kind kind : {TextEncoding::Kind::Cp932, TextEncoding::Kind::Utf8})
        if (const Outcome<QString> decoded = TextEncoding(kind).F_Decode(fuzz::bytes(data, size), {}); !decoded)
            fuzz::check(decoded.failure().description.contains(QStringLiteral("行目")), "a refusal names the line");
    return 0;
}
