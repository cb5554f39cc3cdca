#pragma once
// SQLite's failures inside a T-SQL statement, answered as SQL Server would.
#include "catalog/SqliteHandle.h"

#include <stdexcept>

namespace standin::sql {

// SQLite refused a row for a UNIQUE / NOT NULL / other constraint.
struct ConstraintFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises the message a failing function left, ConstraintFailure, 3617 for an
// interrupt, or 8180 for anything else (logged, since it is the stand-in's fault).
const SqliteFailurePolicy& tsqlFailures();

}  // namespace standin::sql
