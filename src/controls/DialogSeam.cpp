/*
 * Routes message boxes, input and file dialogs, the clipboard and the text viewer through one
 * replaceable DialogSeam. dialogs() creates the Qt implementation on first use unless setDialogs
 * installed another seam. F_MsgBox and S_ShowError ask whichever seam is active at the moment of
 * the call. The Qt box maps MsgIcon, MsgButtons and MsgResult to Qt's buttons and back, and list
 * messages go to F_ShowListMessage. The base listMessage folds the list into plain message text
 * instead.
 */
#include "controls/DialogSeam.h"

#include "basics/modCommon.h"
#include "controls/ListMessageBox.h"
#include "controls/TextViewer.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(MsgResult result) {
    switch (result) {
        case MsgResult::OK:
            return QMessageBox::Ok;
        case MsgResult::Cancel:
            return QMessageBox::Cancel;
        case MsgResult::Yes:
            return QMessageBox::Yes;
        case MsgResult::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Room the title bar takes besides the caption: icon and window buttons.
constexpr int kTitleBarExtra = 160;

// A short message would make the box narrower than its caption, and the
// window manager would cut the caption: the box keeps the caption's width.
void S_KeepCaptionWhole(QMessageBox& box) {
    // The spacer goes into QMessageBox's own grid; with any other layout the box is left as it is.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = box.font();
    bold.setBold(true);
    // The caption is measured in the box's font made bold, plus kTitleBarExtra, so a 100 px
    // caption asks for 260 px.
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    // A new row spanning every column widens the grid without moving the icon, text or buttons,
    // and zero height leaves the box's height alone.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtDialogs final : public DialogSeam {
public:
    MsgResult message(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons,
                      MsgResult defaultButton) override {
        QMessageBox box(qtIcon(icon), gstrTitle, text, QMessageBox::NoButton, parent);
        MsgResult closed = MsgResult::OK;  // what closing the box by its frame means
        // Each button set decides which answer a close without a clicked button stands for; for
        // YesNo and YesNoCancel, Escape is tied explicitly to No or Cancel.
        switch (buttons) {
            case MsgButtons::OK:
                box.setStandardButtons(QMessageBox::Ok);
                break;
            case MsgButtons::OKCancel:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                closed = MsgResult::Cancel;
                break;
            case MsgButtons::YesNo:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                box.setEscapeButton(QMessageBox::No);
                closed = MsgResult::No;
                break;
            case MsgButtons::YesNoCancel:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                box.setEscapeButton(QMessageBox::Cancel);
                closed = MsgResult::Cancel;
                break;
        }
        // A default that is not among the shown buttons is skipped, so YesNo with defaultButton OK
        // keeps Qt's own choice.
        if (box.button(qtButton(defaultButton))) box.setDefaultButton(qtButton(defaultButton));
        S_KeepCaptionWhole(box);
        box.exec();
        // When no standard button was clicked, the case falls to default and returns the answer
        // chosen for that button set.
        switch (box.standardButton(box.clickedButton())) {
            case QMessageBox::Ok:
                return MsgResult::OK;
            case QMessageBox::Cancel:
                return MsgResult::Cancel;
            case QMessageBox::Yes:
                return MsgResult::Yes;
            case QMessageBox::No:
                return MsgResult::No;
            default:
                return closed;
        }
    }

    MsgResult listMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                          MsgButtons buttons, MsgResult defaultButton) override {
        return F_ShowListMessage(parent, text, items, icon, buttons, defaultButton);
    }

    // An empty title falls back to gstrTitle; an accepted empty text returns an empty string, not
    // nullopt, so callers can tell it from cancelling.
    std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title.isEmpty() ? gstrTitle : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }

    QString fileDialog(QWidget* parent, const FileDialogRequest& request) override {
        QFileDialog dialog(parent, request.title, request.startDir, request.filter);
        if (request.open) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(request.defaultSuffix);
        }
        // Cancelling and an accepted dialog with no file both give an empty string; otherwise only
        // the first selected file is returned.
        if (dialog.exec() != QDialog::Accepted) return QString();
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }

    QString folderDialog(QWidget* parent, const QString& title, const QString& rootPath) override {
        return QFileDialog::getExistingDirectory(parent, title, rootPath, QFileDialog::ShowDirsOnly);
    }

    // Both clipboard calls tolerate a missing clipboard: setting does nothing and reading gives an
    // empty string.
    void setClipboardText(const QString& text) override {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    }

    QString clipboardText() override {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard ? clipboard->text() : QString();
    }

    bool openTextViewer(const QString& path) override { return F_ShowTextViewer(nullptr, path); }
};

// The active seam lives in a function-local static, initialised on first use; it stays empty until
// dialogs() or setDialogs fills it.
std::unique_ptr<DialogSeam>& activeSeam() {
    static std::unique_ptr<DialogSeam> seam;
    return seam;
}

}  // namespace

// The list comes first, then a blank line, then the text: items "a" and "b" with text "Replace?"
// become "a", "b", an empty line and "Replace?", joined by CR LF.
MsgResult DialogSeam::listMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                                  MsgButtons buttons, MsgResult defaultButton) {
    return message(parent, items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + text, icon, buttons,
                   defaultButton);
}

// Creates QtDialogs whenever the seam is empty, which includes after setDialogs(nullptr).
DialogSeam& dialogs() {
    std::unique_ptr<DialogSeam>& seam = activeSeam();
    if (!seam) seam = std::make_unique<QtDialogs>();
    return *seam;
}

void setDialogs(std::unique_ptr<DialogSeam> seam) { activeSeam() = std::move(seam); }

MsgResult F_MsgBox(QWidget* parent, const QString& text, MsgIcon icon, MsgButtons buttons, MsgResult defaultButton) {
    return dialogs().message(parent, text, icon, buttons, defaultButton);
}

// Number 91 with description "x" shows "91", CR LF, "x" with only an OK button.
void S_ShowError(QWidget* parent, long number, const QString& description) {
    F_MsgBox(parent, QString::number(number) + QStringLiteral("\r\n") + description, MsgIcon::Exclamation,
             MsgButtons::OK, MsgResult::OK);
}
