/*
 * Builds the Qt list message as a modal dialog: an optional style icon and wrapped plain text, a
 * non-selectable scrolling list below them, then a button bar. The answer starts as the value that
 * a close without a button stands for. Only a clicked button overwrites it, so Escape or the frame
 * return that starting value unchanged.
 */
#include "controls/ListMessageBox.h"

#include "basics/modCommon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Question shares the fallback with None, though F_ShowListMessage shows no picture at all for
// None.
QStyle::StandardPixmap iconPixmap(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QStyle::SP_MessageBoxInformation;
        case MsgIcon::Exclamation:
            return QStyle::SP_MessageBoxWarning;
        case MsgIcon::Critical:
            return QStyle::SP_MessageBoxCritical;
        case MsgIcon::Question:
        case MsgIcon::None:
            break;
    }
    return QStyle::SP_MessageBoxQuestion;
}

QDialogButtonBox::StandardButtons buttonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK:
            return QDialogButtonBox::Ok;
        case MsgButtons::OKCancel:
            return QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
        case MsgButtons::YesNo:
            return QDialogButtonBox::Yes | QDialogButtonBox::No;
        case MsgButtons::YesNoCancel:
            return QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
    }
    return QDialogButtonBox::Ok;
}

QDialogButtonBox::StandardButton buttonOf(MsgResult result) {
    switch (result) {
        case MsgResult::OK:
            return QDialogButtonBox::Ok;
        case MsgResult::Cancel:
            return QDialogButtonBox::Cancel;
        case MsgResult::Yes:
            return QDialogButtonBox::Yes;
        case MsgResult::No:
            return QDialogButtonBox::No;
    }
    return QDialogButtonBox::Ok;
}

// What closing the box by its frame or Escape means, as for a message box.
MsgResult closedAnswer(MsgButtons buttons) {
    // OK alone answers OK, YesNo answers No, and both sets that contain Cancel answer Cancel.
    switch (buttons) {
        case MsgButtons::OK:
            return MsgResult::OK;
        case MsgButtons::YesNo:
            return MsgResult::No;
        case MsgButtons::OKCancel:
        case MsgButtons::YesNoCancel:
            break;
    }
    return MsgResult::Cancel;
}

// Rows the list shows before it scrolls.
constexpr int kRowsShown = 12;

}  // namespace

MsgResult F_ShowListMessage(QWidget* parent, const QString& text, const QStringList& items, MsgIcon icon,
                            MsgButtons buttons, MsgResult defaultButton) {
    QDialog box(parent);
    box.setWindowTitle(gstrTitle);
    auto* layout = new QVBoxLayout(&box);
    auto* head = new QHBoxLayout;
    if (icon != MsgIcon::None) {
        auto* picture = new QLabel(&box);
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        picture->setPixmap(box.style()->standardIcon(iconPixmap(icon), nullptr, &box).pixmap(side, side));
        picture->setAlignment(Qt::AlignTop);
        head->addWidget(picture);
    }
    auto* label = new QLabel(text, &box);
    // Plain text format shows markup characters in the message literally instead of reading them
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    head->addWidget(label, 1);
    layout->addLayout(head);

    auto* list = new QListWidget(&box);
    list->setObjectName(QLatin1String(kListMessageList));
    list->addItems(items);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // At most kRowsShown rows set the minimum height: 30 items with 18 px rows and a 1 px frame
    // give 18*12+2+4 = 222 px. The row factor is never below one.
    const int rows = int(std::min<qsizetype>(items.size(), kRowsShown));
    list->setMinimumHeight(list->sizeHintForRow(0) * std::max(rows, 1) + 2 * list->frameWidth() + 4);
    // The widest item plus 40 px sets the width, capped at 720 px so that long entries scroll
    // sideways instead of widening the dialog.
    list->setMinimumWidth(std::min(list->sizeHintForColumn(0) + 40, 720));
    layout->addWidget(list, 1);

    auto* bar = new QDialogButtonBox(buttonsOf(buttons), &box);
    layout->addWidget(bar);
    // A default that is not in the bar is skipped; the one that is found also takes the focus, so
    // Enter acts on it at once.
    if (QPushButton* preferred = bar->button(buttonOf(defaultButton))) {
        preferred->setDefault(true);
        preferred->setFocus();
    }
    MsgResult answer = closedAnswer(buttons);
    // The lambda writes answer by reference and is connected with box as context, and both outlive
    // exec(). Any button, even an unmapped one, closes the dialog through accept.
    QObject::connect(bar, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* pressed) {
        switch (bar->standardButton(pressed)) {
            case QDialogButtonBox::Ok:
                answer = MsgResult::OK;
                break;
            case QDialogButtonBox::Cancel:
                answer = MsgResult::Cancel;
                break;
            case QDialogButtonBox::Yes:
                answer = MsgResult::Yes;
                break;
            case QDialogButtonBox::No:
                answer = MsgResult::No;
                break;
            default:
                break;
        }
        box.accept();
    });
    box.exec();
    return answer;
}
