#pragma once
// Values by SQL Server's rules: type families and precedence come from the
// type table; dates, text lengths, exact numbers, conversion and storage
// have their own files.
#include "sql/Conversion.h"
#include "sql/DateText.h"
#include "sql/DecimalNumber.h"
#include "sql/StorageCodec.h"
#include "sql/TextLength.h"
#include "types/TypeTraits.h"
