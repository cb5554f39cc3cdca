/*
 * Keeps the single notice handler in a function-local static; S_Notice passes each box kind and
 * failure to it, and drops them while none is set.
 */
#include "services/modNotice.h"

namespace {

std::function<void(NoticeBox, const Failure&)>& noticeHandler() {
    static std::function<void(NoticeBox, const Failure&)> handler;
    return handler;
}

}  // namespace

void S_SetNoticeHandler(std::function<void(NoticeBox, const Failure&)> handler) {
    noticeHandler() = std::move(handler);
}

void S_Notice(NoticeBox box, const Failure& failure) {
    if (noticeHandler()) noticeHandler()(box, failure);
}
