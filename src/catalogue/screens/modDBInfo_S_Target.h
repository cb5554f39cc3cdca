#pragma once
// The list-box fillers write to a list box or a combo box through this.
#include <QString>
#include <QVariant>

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
    // data rides with the line (an ObjectName for object lines), so that a
    // screen never takes the shown text apart again.
    void AddItem(const QString& strText, const QVariant& data = {});
    int Count() const;
    QString Text(int intIndex) const;
    QVariant Data(int intIndex) const;
    QWidget* Widget() const;

private:
    QListWidget* list_ = nullptr;
    QComboBox* combo_ = nullptr;
    bool signalsWereBlocked_ = false;
    int keptIndex_ = -1;
};
