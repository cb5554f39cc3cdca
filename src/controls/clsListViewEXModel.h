#pragma once
// Rows of the report list, one string list per row. While a bulk fill runs the
// changes are collected under one model reset instead of one signal per row.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class clsListViewEXModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString text;
        int align = 0;  // 0 left, 1 right, 2 centre
    };

    explicit clsListViewEXModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Bulk mode: changes are not announced one by one; Flush announces them.
    void setBulk(bool bulk);
    void flush();

    int rows() const { return rows_.size(); }
    int columns() const { return columns_.size(); }
    const Column& column(int col) const { return columns_[col]; }
    QString text(int row, int col) const;
    bool checked(int row) const { return checked_.value(row) != 0; }
    // A value the caller keeps with a row; it follows the row when sorted.
    QVariant tag(int row) const { return tags_.value(row); }
    void setTag(int row, const QVariant& value);

    // Returns the index the row was inserted at.
    int insertRow(int at, const QString& text);
    void setText(int row, int col, const QString& text);
    void removeRowAt(int row);
    void clearRows();
    int insertColumn(int at, const QString& text, int align);
    void clearColumns();
    void setCheckable(bool checkable);
    // Applies a new order given as old row indexes; selections follow their rows.
    void reorder(const QVector<int>& order);
    // Texts of one column, for sorting and measuring.
    QVector<QString> columnTexts(int col) const;

private:
    // Starts the pending reset of a bulk fill; false outside one.
    bool quiet();

    QVector<Column> columns_;
    QVector<QStringList> rows_;
    QVector<char> checked_;
    QVector<QVariant> tags_;  // empty until a row is given a tag
    bool checkable_ = false;
    bool bulk_ = false;
    bool resetPending_ = false;
};
