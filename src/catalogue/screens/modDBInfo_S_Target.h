#pragma once
// The list-box fillers write to a list box or a combo box through this.
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

class ListTarget {
public:
    ListTarget(QListWidget* list) : list_(list) {}
    ListTarget(QComboBox* combo) : combo_(combo) {}

    // Painting and the combo box's selection signals stay off from Begin to
    // End, so that nothing is drawn per line and no screen refreshes midway.
    void Begin(bool blnClear);
    void End();

    void Clear();
    void AddItem(const QString& strText);
    int Count() const;
    QString Text(int intIndex) const;
    QWidget* Widget() const;

private:
    QListWidget* list_ = nullptr;
    QComboBox* combo_ = nullptr;
    bool signalsWereBlocked_ = false;
    int keptIndex_ = -1;
};
