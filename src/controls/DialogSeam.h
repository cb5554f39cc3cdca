#pragma once
// The one place through which the program talks to the person: message boxes,
// the input box, file and folder dialogs, the clipboard and the text viewer.
// Tests install a scripted answerer instead of the Qt implementation.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgResult { OK, Cancel, Yes, No };

struct FileDialogRequest {
    bool open = true;  // open dialog (file must exist) or save dialog (asks before overwriting)
    QString filter;    // Qt filter text, first entry selected
    QString startDir;
    QString title;
    QString defaultSuffix;  // save dialog: added to a name typed without extension
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Caption is always gstrTitle. defaultButton names the button Enter presses.
    virtual MsgResult message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons,
                              MsgResult defaultButton) = 0;
    // A message with a list below its text, the whole list in a scrolling
    // view however long (the files an output would replace). This default
    // puts the list into the text, for seams without a view of their own.
    virtual MsgResult listMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                                  MsgButtons buttons, MsgResult defaultButton);
    // std::nullopt when the person cancels.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // "" when cancelled.
    virtual QString fileDialog(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString folderDialog(QWidget* parent, const QString& title, const QString& rootPath) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Opens a text file in the desktop's text viewer and returns at once.
    virtual bool openTextViewer(const QString& path) = 0;
};

DialogSeam& dialogs();
// Replaces the active seam (tests); passing nullptr restores the Qt one.
void setDialogs(std::unique_ptr<DialogSeam> seam);

// Shorthands used throughout the screens.
MsgResult F_MsgBox(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::Exclamation,
                   MsgButtons buttons = MsgButtons::OK, MsgResult defaultButton = MsgResult::OK);
// The standard error box: number, CR LF, description; exclamation icon.
void S_ShowError(QWidget* parent, long number, const QString& description);
