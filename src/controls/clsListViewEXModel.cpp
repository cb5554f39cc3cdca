/*
 * Holds the report list's cells as one string list per row, with a check flag per row and an
 * optional tag per row kept in vectors parallel to the rows, and serves them to a Qt view through
 * the table-model overrides. Every row change goes through quiet(), which in bulk mode opens a
 * single model reset on the first change and leaves it open. flush() or setBulk(false) closes that
 * reset, so the view rereads everything once. rows_ and checked_ always have the same length, and
 * tags_ is either empty or the same length as well. Column inserts close any pending reset before
 * they are announced.
 */
#include "controls/clsListViewEXModel.h"

clsListViewEXModel::clsListViewEXModel(QObject* parent) : QAbstractTableModel(parent) {}

int clsListViewEXModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int clsListViewEXModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.size(); }

namespace {

// Maps the column's align code to a Qt alignment: 1 is right and 2 is centre. Any other value, 0
// included, falls back to left, always vertically centred.
Qt::Alignment alignmentOf(int align) {
    switch (align) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// Rows and columns outside the stored vectors give an empty variant. Cells past the end of a row's
// string list read as empty text through text(). Only column 0 answers the check-state role, and
// only while the list is checkable.
QVariant clsListViewEXModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(columns_[index.column()].align));
        case Qt::CheckStateRole:
            if (checkable_ && index.column() == 0) return checked(index.row()) ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
    }
}

// Only check-state edits on column 0 of a checkable list are accepted. Qt::Checked is stored as 1
// and any other state as 0, and the view is told so it can repaint the box.
bool clsListViewEXModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !checkable_ || !index.isValid() || index.column() != 0) return false;
    checked_[index.row()] = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant clsListViewEXModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[section].text;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignmentOf(columns_[section].align));
    return {};
}

Qt::ItemFlags clsListViewEXModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable_ && index.column() == 0) result |= Qt::ItemIsUserCheckable;
    return result;
}

// Leaving bulk mode closes any reset that changes opened during the fill.
void clsListViewEXModel::setBulk(bool bulk) {
    bulk_ = bulk;
    if (!bulk_) flush();
}

// endResetModel is called only when quiet() opened a reset, so begin and end calls always pair up.
void clsListViewEXModel::flush() {
    if (!resetPending_) return;
    resetPending_ = false;
    endResetModel();
}

// Returns true while bulk mode is on, telling the caller to skip its own begin/end signals. The
// first call in a fill opens a reset and sets resetPending_. Later calls in the same fill see the
// flag and open nothing more, so a fill of 1000 rows costs one reset instead of 1000 inserts.
bool clsListViewEXModel::quiet() {
    if (!bulk_) return false;
    if (!resetPending_) {
        beginResetModel();
        resetPending_ = true;
    }
    return true;
}

// Uses QStringList::value, so a column that setText never reached reads as an empty string instead
// of going out of bounds.
QString clsListViewEXModel::text(int row, int col) const {
    if (row < 0 || row >= rows_.size() || col < 0) return {};
    return rows_[row].value(col);
}

// An out-of-range position, negative or past the end, appends the row. For example, at = -1 with 5
// rows inserts at 5. The check flag and, once tags exist, an empty tag are inserted at the same
// place to keep the vectors parallel.
int clsListViewEXModel::insertRow(int at, const QString& text) {
    if (at < 0 || at > rows_.size()) at = rows_.size();
    const bool silent = quiet();
    if (!silent) beginInsertRows({}, at, at);
    rows_.insert(at, QStringList{text});
    checked_.insert(at, 0);
    if (!tags_.isEmpty()) tags_.insert(at, QVariant());
    if (!silent) endInsertRows();
    return at;
}

// The row's list grows with empty strings up to col. Writing col 3 into a one-cell row gives four
// cells. A change is announced only for a visible column and only when no reset is pending,
// because an open reset already covers it.
void clsListViewEXModel::setText(int row, int col, const QString& text) {
    if (row < 0 || row >= rows_.size() || col < 0) return;
    QStringList& cells = rows_[row];
    while (cells.size() <= col) cells.append(QString());
    cells[col] = text;
    if (!resetPending_ && col < columns_.size()) emit dataChanged(index(row, col), index(row, col), {Qt::DisplayRole});
}

// The tag vector is created with one empty tag per row on first use, so rows without tags cost
// nothing until a tag is set.
void clsListViewEXModel::setTag(int row, const QVariant& value) {
    if (row < 0 || row >= rows_.size()) return;
    if (tags_.isEmpty()) tags_.resize(rows_.size());
    tags_[row] = value;
}

void clsListViewEXModel::removeRowAt(int row) {
    if (row < 0 || row >= rows_.size()) return;
    const bool silent = quiet();
    if (!silent) beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    checked_.removeAt(row);
    if (!tags_.isEmpty()) tags_.removeAt(row);
    if (!silent) endRemoveRows();
}

// Inside a bulk fill the open reset covers the clear. Otherwise the clear is its own reset.
void clsListViewEXModel::clearRows() {
    const bool silent = quiet();
    if (!silent) beginResetModel();
    rows_.clear();
    checked_.clear();
    tags_.clear();
    if (!silent) endResetModel();
}

// A position outside 0..columns() appends the column at the end.
int clsListViewEXModel::insertColumn(int at, const QString& text, int align) {
    if (at < 0 || at > columns_.size()) at = columns_.size();
    // Announced even in a bulk fill, so that the view can take the column's width at once.
    flush();
    beginInsertColumns({}, at, at);
    columns_.insert(at, Column{text, align});
    endInsertColumns();
    return at;
}

void clsListViewEXModel::clearColumns() {
    const bool silent = quiet();
    if (!silent) beginResetModel();
    columns_.clear();
    if (!silent) endResetModel();
}

// Setting the same value does nothing. A change resets the model because the flags and check state
// of every column-0 cell change with it.
void clsListViewEXModel::setCheckable(bool checkable) {
    if (checkable_ == checkable) return;
    const bool silent = quiet();
    if (!silent) beginResetModel();
    checkable_ = checkable;
    if (!silent) endResetModel();
}

// order[i] is the old row that moves to new row i, and a list whose size differs from the row
// count is ignored. newRowOf holds the inverse mapping used to move persistent indexes. For
// example, order {2,0,1} gives newRowOf {1,2,0}, so a selection on old row 0 moves to row 1. While
// a reset is pending the view rebuilds anyway, so no layout signals or index moves are made.
void clsListViewEXModel::reorder(const QVector<int>& order) {
    if (order.size() != rows_.size()) return;
    // Outside a pending reset the view keeps its selection, so the rows are moved as a layout change.
    const bool silent = resetPending_;
    if (!silent) emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<QStringList> rows;
    QVector<char> checked;
    rows.reserve(rows_.size());
    checked.reserve(rows_.size());
    QVector<int> newRowOf(order.size());
    for (int i = 0; i < order.size(); ++i) {
        rows.append(std::move(rows_[order[i]]));
        checked.append(checked_[order[i]]);
        newRowOf[order[i]] = i;
    }
    rows_ = std::move(rows);
    checked_ = std::move(checked);
    if (!tags_.isEmpty()) {
        QVector<QVariant> tags;
        tags.reserve(tags_.size());
        for (const int old : order) tags.append(std::move(tags_[old]));
        tags_ = std::move(tags);
    }
    if (silent) return;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) after.append(index(newRowOf[old.row()], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// One entry per row, empty where the row has no cell in that column. The result is indexed like
// the rows, ready for F_LvSortOrder.
QVector<QString> clsListViewEXModel::columnTexts(int col) const {
    QVector<QString> texts;
    texts.reserve(rows_.size());
    for (const QStringList& cells : rows_) texts.append(cells.value(col));
    return texts;
}
