#pragma once
// A check's refusal as the text the screen shows, for tables of cases that
// compare messages: "" when the check passes. A refusal always carries
// number 0 and a text, so an empty one cannot pass for "accepted".
#include "basics/modFailure.h"

#include <gtest/gtest.h>

inline QString refusalText(const MaybeFailure& refusal) {
    if (!refusal) return QString();
    EXPECT_EQ(refusal->number, 0) << refusal->description.toStdString();
    return refusal->description.isEmpty() ? QStringLiteral("<refused without a text>") : refusal->description;
}
