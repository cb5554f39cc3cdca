#pragma once
// Orderings of the report list: the row texts of one column in, the new row
// order out, so that sorting is tested without a window.
#include <QString>
#include <QVector>

#include <optional>

// SortType values of ListView_SortItem.
enum : int { kLvSortText = 0, kLvSortNumber = 1, kLvSortDate = 2 };

// A cell read as a number by the locale's rules (group separators accepted),
// kept to four decimal places; nullopt when it does not read as a number.
std::optional<double> F_LvSortNumber(const QString& text);
// A cell read as a date and time (milliseconds on one scale); a time alone
// counts on 1899/12/30 as the system's date values do; nullopt when unreadable.
std::optional<qint64> F_LvSortDateTime(const QString& text);

// Old row indexes in their new order. SortKey 0 ascends, any other value
// descends. Cells that do not read as a number or date stay after all the
// others in both directions, in their previous order.
QVector<int> F_LvSortOrder(const QVector<QString>& texts, int sortKey, int sortType);
