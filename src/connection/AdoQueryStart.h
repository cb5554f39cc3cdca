#pragma once
// The first steps every query takes on a statement handle: run the text
// forward-only and read-only, skip the counts of statements before the first
// result with columns, and describe those columns as ADO fields.
#include "connection/AdoField.h"

#include <QString>
#include <vector>

class OdbcLink;
class OdbcHandle;

// The number of columns of the first result (0 when none). Throws AdoError.
int F_StartQuery(const OdbcLink& link, const OdbcHandle& statement, const QString& sql);
// Throws AdoError.
std::vector<AdoFieldInfo> F_DescribeColumns(const OdbcLink& link, const OdbcHandle& statement, int count);
