#pragma once
// The stored definitions of many views, procedures, functions and triggers
// in one query, where F_GetSourceText asks once per object. Each text comes
// out as F_GetSourceText gives it.
#include "basics/modIdentifiers.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The text of every object of the kind beside it (first letter V,
// P, F or T as F_GetSourceText takes it); "" for an object with no stored
// text. Every entry is empty when the query failed (nothing is shown): the
// objects are then to be read on their own.
std::vector<std::optional<QString>> F_GetSourceTexts(const ObjectNames& lstNames, const QStringList& lstKinds);

// Hands out the texts of a list of objects one by one, reading them ahead a
// slice at a time in one query each.
class SourceReadAhead {
public:
    // One entry per object of a run; an empty name is never asked for here.
    SourceReadAhead(ObjectNames lstNames, QStringList lstKinds, int intSlice = 100);
    // F_GetSourceText(name, kind) of object intIndex.
    QString F_Text(int intIndex);

private:
    ObjectNames m_names;
    QStringList m_kinds;
    int m_slice;
    int m_first = -1;
    std::vector<std::optional<QString>> m_read;
};

// The query: the chunks of every object of the owners and names, with the
// upper-cased owner and name and the type to match them against.
QString F_SourceTextsSQL(const QStringList& lstOwners, const QStringList& lstNames);
