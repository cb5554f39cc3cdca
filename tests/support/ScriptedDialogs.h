#pragma once
// A dialog seam for tests: every call is recorded in order and answered from
// queues the test fills. An empty queue answers as Enter would (the default
// button, the input box's default text) or cancels a file or folder dialog,
// and marks the call as unscripted so that a test can notice.
#include "controls/DialogSeam.h"

#include <QStringList>
#include <deque>

#include <optional>
#include <vector>

struct DialogCall {
    enum class Kind { Message, InputBox, FileDialog, FolderDialog, SetClipboard, GetClipboard, TextViewer };
    Kind kind = Kind::Message;
    QString text;       // message text, input prompt, clipboard text, viewer path
    QStringList items;  // a list message: the list in its scrolling view (kind Message)
    QString title;      // input box, file and folder dialog title
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    MsgResult defaultButton = MsgResult::OK;
    QString defaultText;     // input box
    FileDialogRequest file;  // file dialog
    QString rootPath;        // folder dialog
    bool unscripted = false;
};

class ScriptedDialogs final : public DialogSeam {
public:
    void answerMessage(MsgResult result) { messages_.push_back(result); }
    void answerInput(const QString& text) { inputs_.push_back(text); }
    void cancelInput() { inputs_.push_back(std::nullopt); }
    void answerFile(const QString& path) { files_.push_back(path); }  // "" cancels
    void answerFolder(const QString& path) { folders_.push_back(path); }
    void setViewerResult(bool opened) { viewerResult_ = opened; }

    const std::vector<DialogCall>& calls() const { return calls_; }
    std::vector<DialogCall> callsOf(DialogCall::Kind kind) const;
    // Message texts shown, in order.
    QStringList messageTexts() const;
    bool anyUnscripted() const;
    // Answers queued but never asked for.
    bool answersLeft() const;
    QString clipboard;

    MsgResult message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons,
                      MsgResult defaultButton) override;
    // Recorded and answered as a message, with its list.
    MsgResult listMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                          MsgButtons buttons, MsgResult defaultButton) override;
    std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogRequest& request) override;
    QString folderDialog(QWidget* parent, const QString& title, const QString& rootPath) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    bool openTextViewer(const QString& path) override;

private:
    std::vector<DialogCall> calls_;
    std::deque<MsgResult> messages_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<QString> files_;
    std::deque<QString> folders_;
    bool viewerResult_ = true;
};

// Installs a fresh ScriptedDialogs for its lifetime, then restores the Qt dialogs.
class ScriptedDialogsGuard {
public:
    ScriptedDialogsGuard();
    ~ScriptedDialogsGuard();
    ScriptedDialogsGuard(const ScriptedDialogsGuard&) = delete;
    ScriptedDialogsGuard& operator=(const ScriptedDialogsGuard&) = delete;

    ScriptedDialogs& operator*() const { return *dialogs_; }
    ScriptedDialogs* operator->() const { return dialogs_; }

private:
    ScriptedDialogs* dialogs_;  // owned by the installed seam
};
