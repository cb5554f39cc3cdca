/*
 * Checks which blank inputs the login and option screens reject. Only ASCII spaces make a field
 * empty, so a tab or an ideographic space counts as text. F_CheckOptionPaths returns the index of
 * the failing path, with a message that tells a blank path from one that does not exist.
 */
#include "connection/screens/frmLogin_Profile.h"
#include "services/screens/frmOption.h"

#include <gtest/gtest.h>

namespace {

TEST(RequiredFields, only_spaces_count_as_empty) {
    typLoginFields fields{QStringLiteral("n"), QStringLiteral("   "), QStringLiteral("DB"), {}, {}, false};
    auto problem = F_CheckLoginFields(fields, true);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->strMessage, QStringLiteral("サーバー名が未入力です！"));

    // A tab or a full-width space is typed text, as the old Trim saw it.
    fields.strServer = QStringLiteral("\t");
    fields.strName = QStringLiteral("\u3000");
    EXPECT_FALSE(F_CheckLoginFields(fields, true));

    QString message;
    // Index 1 holds only spaces, so it is reported as blank; in the next call index 2 holds a tab,
    // which is not blank but names no existing path.
    EXPECT_EQ(F_CheckOptionPaths({QStringLiteral("/"), QStringLiteral("  "), QStringLiteral("/"), QStringLiteral("/")},
                                 message),
              1);
    EXPECT_EQ(message, QStringLiteral("パスを正しく入力して下さい！"));
    EXPECT_EQ(F_CheckOptionPaths({QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("\t"), QStringLiteral("/")},
                                 message),
              2);
    EXPECT_EQ(message, QStringLiteral("入力されたパスは存在しません！"));
}

}  // namespace
