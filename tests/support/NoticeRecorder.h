#pragma once
// Records the notices of services/modNotice.h in order, as the texts of the
// boxes the screens would show for them, for tests of the layers below the
// screens. Header only: it needs the services layer, which the test links.
#include "services/modFailureOnce.h"
#include "services/modNotice.h"

#include <QStringList>
#include <vector>

class NoticeRecorder {
public:
    NoticeRecorder() {
        S_SetNoticeHandler([this](NoticeBox box, const Failure& failure) {
            if (box == NoticeBox::Error && !F_ReportFailure(failure.number, failure.description)) return;
            boxes_.push_back(box);
            texts_ << (box == NoticeBox::Message ? failure.description : failure.text());
        });
    }
    ~NoticeRecorder() { S_SetNoticeHandler(nullptr); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    // Reads as the scripted dialogs do: recorder->messageTexts().
    const NoticeRecorder* operator->() const { return this; }
    QStringList messageTexts() const { return texts_; }
    const std::vector<NoticeBox>& boxes() const { return boxes_; }

private:
    QStringList texts_;
    std::vector<NoticeBox> boxes_;
};
