// The SQL history file: any file gives at most 20 entries, and what the
// writer makes of them reads back to the same file.
#include "FuzzInput.h"
#include "basics/clsText.h"
#include "console/modHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Outcome<QString> read = clsText::F_GetTextBytes(fuzz::bytes(data, size), true);
    fuzz::check(bool(read), "a history file of any size is read");
    std::array<QString, kHistorySlots> entries;
    const int last = F_ParseHistory(read.value(), entries);
    fuzz::check(last >= -1 && last < kHistorySlots, "the last slot is in range");

    const QString file = F_HistoryFileText(entries, last);
    std::array<QString, kHistorySlots> again;
    const int lastAgain = F_ParseHistory(file, again);
    fuzz::check(F_HistoryFileText(again, lastAgain) == file, "a written history reads back the same");

    // The list the console keeps, worked on as the person does.
    gstrHistory = entries;
    gintHistoryMax = last;
    if (last >= 0) {
        S_AddHistory(entries[size_t(last)]);
        fuzz::check(F_FindHistory(entries[size_t(last)]) == 0, "an added entry comes first");
        S_DeleteHistory(0);
    }
    S_AddHistory(read.value());
    fuzz::check(gintHistoryMax >= 0 && gintHistoryMax < kHistorySlots, "the list stays within its slots");
    return 0;
}
