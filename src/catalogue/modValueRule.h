#pragma once
// The type table's rule for reading a value of a type from text that is not
// typed in by hand (a field of an import file): the form the text must have
// and, for whole and floating-point numbers, the range the number must fall
// in. Kept in the type table (modTypeTable.cpp) beside the input class.
#include <QtGlobal>

enum class ValueForm {
    Unsupported,  // binary, image, sql_variant: left to the table
    Text,         // char to ntext: the text as it stands
    DateTime,
    WholeNumber,  // digits with an optional sign
    ExactNumber,  // decimal, numeric, money: digits with an optional sign and decimal point
    FloatNumber,  // as ExactNumber, with an optional exponent
    Bit,          // 0, 1, true, false
    Guid,
};

struct ValueRule {
    ValueForm form = ValueForm::Unsupported;
    qint64 lngMin = 0;  // WholeNumber
    qint64 lngMax = 0;  // WholeNumber
    double dblMax = 0;  // FloatNumber: the largest magnitude the type holds
};

// The reading rule of an ADO type code; Unsupported for a code the table does not hold.
ValueRule F_GetValueRule(int intAdoType);
