// The SQL history file: any file gives at most 20 entries, and the writer's
// file of them reads back to as many.
#include "FuzzInput.h"
#include "basics/clsText.h"
#include "console/modHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Outcome<QString> read = clsText::F_GetTextBytes(fuzz::bytes(data, size), true);
    fuzz::check(bool(read), "a history file of any size is read");
    std::array<QString, kHistorySlots> entries;
    const int last = F_ParseHistory(read.value(), entries);
    fuzz::check(last >= -1 && last < kHistorySlots, "the last slot is in range");

    // Every entry written reads back as one entry, unless it holds the
    // separator line's text itself.
    bool holdsSeparator = false;
    for (int i = 0; i <= last; ++i) holdsSeparator = holdsSeparator || entries[size_t(i)].contains(kHistorySeparator);
    std::array<QString, kHistorySlots> again;
    const int lastAgain = F_ParseHistory(F_HistoryFileText(entries, last), again);
    if (!holdsSeparator) fuzz::check(lastAgain == last, "every written entry reads back");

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
