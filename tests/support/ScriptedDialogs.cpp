/*
 * The message, input, file and folder methods each fill a DialogCall with what they were asked,
 * take their answer from the matching queue through takeAnswer, and append the call to calls_, so
 * the record keeps the order in which the code under test asked. The clipboard and viewer methods
 * only record the call. The query methods just read that record and the queues, and the guard
 * installs a fresh instance as the seam.
 */
#include "support/ScriptedDialogs.h"

#include <QStringList>

namespace {
// Replaces answer with the next queued one, or marks the call unscripted.
template <typename T>
void takeAnswer(std::deque<T>& queue, DialogCall& call, T& answer) {
    // The caller presets answer to its fallback, so an empty queue leaves that fallback in place
    // and only flags the call.
    if (queue.empty()) {
        call.unscripted = true;
        return;
    }
    answer = queue.front();
    queue.pop_front();
}
}  // namespace

// Copies the calls of one kind, in the order they were made; list messages count as Message here.
std::vector<DialogCall> ScriptedDialogs::callsOf(DialogCall::Kind kind) const {
    std::vector<DialogCall> result;
    for (const DialogCall& call : calls_) {
        if (call.kind == kind) result.push_back(call);
    }
    return result;
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const DialogCall& call : calls_) {
        if (call.kind == DialogCall::Kind::Message) texts << call.text;
    }
    return texts;
}

bool ScriptedDialogs::anyUnscripted() const {
    for (const DialogCall& call : calls_) {
        if (call.unscripted) return true;
    }
    return false;
}

// The viewer result is a setting, not a queue, so it never counts as left over.
bool ScriptedDialogs::answersLeft() const {
    return !messages_.empty() || !inputs_.empty() || !files_.empty() || !folders_.empty();
}

MsgResult ScriptedDialogs::message(QWidget*, const QString& text, MsgIcon icon, MsgButtons buttons,
                                   MsgResult defaultButton) {
    DialogCall call;
    call.kind = DialogCall::Kind::Message;
    call.text = text;
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    // The fallback is the default button, as Enter would choose; with nothing queued the call
    // returns it and is flagged unscripted.
    MsgResult answer = defaultButton;
    takeAnswer(messages_, call, answer);
    calls_.push_back(call);
    return answer;
}

MsgResult ScriptedDialogs::listMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                                       MsgButtons buttons, MsgResult defaultButton) {
    const MsgResult answer = message(parent, text, icon, buttons, defaultButton);
    // message has just appended this call, so back() is it; the items are added afterwards and do
    // not change the answer.
    calls_.back().items = items;
    return answer;
}

std::optional<QString> ScriptedDialogs::inputBox(QWidget*, const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
    DialogCall call;
    call.kind = DialogCall::Kind::InputBox;
    call.text = prompt;
    call.title = title;
    call.defaultText = defaultText;
    // An unscripted input box returns its default text, not nullopt; only cancelInput queues a
    // cancel.
    std::optional<QString> answer = defaultText;
    takeAnswer(inputs_, call, answer);
    calls_.push_back(call);
    return answer;
}

QString ScriptedDialogs::fileDialog(QWidget*, const FileDialogRequest& request) {
    DialogCall call;
    call.kind = DialogCall::Kind::FileDialog;
    call.title = request.title;
    call.file = request;
    // An empty string is the cancel answer, so an unscripted file dialog reads as cancelled.
    QString answer;
    takeAnswer(files_, call, answer);
    calls_.push_back(call);
    return answer;
}

QString ScriptedDialogs::folderDialog(QWidget*, const QString& title, const QString& rootPath) {
    DialogCall call;
    call.kind = DialogCall::Kind::FolderDialog;
    call.title = title;
    call.rootPath = rootPath;
    QString answer;
    takeAnswer(folders_, call, answer);
    calls_.push_back(call);
    return answer;
}

void ScriptedDialogs::setClipboardText(const QString& text) {
    DialogCall call;
    call.kind = DialogCall::Kind::SetClipboard;
    call.text = text;
    calls_.push_back(call);
    clipboard = text;
}

QString ScriptedDialogs::clipboardText() {
    DialogCall call;
    call.kind = DialogCall::Kind::GetClipboard;
    // A read is recorded with the value it returns, so a test can see what the code under test
    // got.
    call.text = clipboard;
    calls_.push_back(call);
    return clipboard;
}

bool ScriptedDialogs::openTextViewer(const QString& path) {
    DialogCall call;
    call.kind = DialogCall::Kind::TextViewer;
    call.text = path;
    calls_.push_back(call);
    // Never queued: every call returns the same setting, true unless setViewerResult changed it.
    return viewerResult_;
}

ScriptedDialogsGuard::ScriptedDialogsGuard() {
    auto seam = std::make_unique<ScriptedDialogs>();
    // Taken before the unique_ptr is moved away, so the guard reaches the instance it installed
    // without owning it.
    dialogs_ = seam.get();
    setDialogs(std::move(seam));
}

ScriptedDialogsGuard::~ScriptedDialogsGuard() { setDialogs(nullptr); }
