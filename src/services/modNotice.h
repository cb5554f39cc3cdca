#pragma once
// Failures met along the way by work that goes on after them (the steps of a
// table read, each reported where it failed while the next step still runs):
// the layer passes each here, in order, and the screens install the one
// place that shows them. Nothing is shown until a handler is set.
#include "basics/modFailure.h"

#include <functional>

enum class NoticeBox {
    Error,        // the standard error box, unless F_ReportFailure keeps it silent
    ErrorAlways,  // the standard error box
    Message,      // the description alone, with the exclamation icon
};

void S_SetNoticeHandler(std::function<void(NoticeBox, const Failure&)> handler);
void S_Notice(NoticeBox box, const Failure& failure);
