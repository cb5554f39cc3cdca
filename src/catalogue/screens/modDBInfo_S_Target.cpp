/*
 * Implements ListTarget over whichever widget pointer its constructor set; every method uses list_
 * when it is set and combo_ otherwise. Begin and End must be called as a pair, since End restores
 * what Begin turned off or stored.
 */
#include "catalogue/screens/modDBInfo_S_Target.h"

#include <QComboBox>
#include <QListWidget>

void ListTarget::Begin(bool blnClear) {
    Widget()->setUpdatesEnabled(false);
    if (combo_) {
        // The earlier blocked state is kept so that End restores it instead of unblocking a block
        // the caller set.
        signalsWereBlocked_ = combo_->blockSignals(true);
        // Adding to an empty combo box selects the first line, which the
        // old lists never did: the screen picks its line itself.
        keptIndex_ = blnClear ? -1 : combo_->currentIndex();
    }
    if (blnClear) Clear();
}

void ListTarget::End() {
    if (combo_) {
        // Restores the kept line, for example -1 after a clearing Begin, which leaves nothing
        // selected.
        combo_->setCurrentIndex(keptIndex_);
        combo_->blockSignals(signalsWereBlocked_);
    }
    Widget()->setUpdatesEnabled(true);
}

void ListTarget::Clear() {
    if (list_)
        list_->clear();
    else
        combo_->clear();
}

void ListTarget::AddItem(const QString& strText, const QVariant& data) {
    if (list_) {
        auto* item = new QListWidgetItem(strText, list_);
        // Only valid data is stored, so Data gives an invalid QVariant for lines added without
        // any.
        if (data.isValid()) item->setData(Qt::UserRole, data);
    } else {
        combo_->addItem(strText, data);
    }
}

QVariant ListTarget::Data(int intIndex) const {
    if (list_) {
        // An index out of range finds no item, and an empty QVariant or QString comes back.
        const QListWidgetItem* item = list_->item(intIndex);
        return item ? item->data(Qt::UserRole) : QVariant();
    }
    return combo_->itemData(intIndex);
}

int ListTarget::Count() const { return list_ ? list_->count() : combo_->count(); }

QString ListTarget::Text(int intIndex) const {
    if (list_) {
        const QListWidgetItem* item = list_->item(intIndex);
        return item ? item->text() : QString();
    }
    return combo_->itemText(intIndex);
}

QWidget* ListTarget::Widget() const {
    if (list_) return list_;
    return combo_;
}
