/*
 * Checks the SQL tokenizer and the secret masking built on it. The tokenizer test joins every
 * token's text back together and must get the input unchanged. It then keeps only the significant
 * tokens, showing that whitespace and comments are tokens but not significant. Quoted strings,
 * bracketed and double-quoted names, nested block comments, hex literals and float literals each
 * stay one token. The masking tests give each statement with its expected text: each password or
 * secret value becomes eight asterisks, and all else, including spacing and comments, stays as it
 * was.
 */
#include "basics/modSqlSecrets.h"
#include "basics/modSqlTokens.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

struct Case {
    const char* sql;
    const char* stored;  // nullptr: stored as it is
};

template <size_t N>
void expectMasked(const Case (&cases)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const QString sql = u(cases[i].sql);
        const QString expected = cases[i].stored ? u(cases[i].stored) : sql;
        // Comparing as std::string makes a mismatch print both texts. The original SQL is added to
        // identify the case.
        EXPECT_EQ(F_MaskSecrets(sql).toStdString(), expected.toStdString()) << cases[i].sql;
    }
}

TEST(SqlTokens, cover_the_text_and_keep_strings_comments_and_brackets_whole) {
    // The input packs every hard case into one text: a doubled ] inside brackets, doubled quotes
    // in an N string and in a double-quoted name, and a comment nested inside a comment. A
    // PASSWORD inside a line comment has to stay part of that comment.
    const QString sql = u("SELECT [a]]b], N'x''y', \"q\"\"r\" /* 1 /* 2 */ 3 */ 0x0F, 1.5e3 -- PASSWORD = 'z'\r\n;");
    QString pasted;
    QStringList kinds;
    for (const SqlToken& token : F_SqlTokens(sql)) {
        pasted += token.text(sql);
        if (token.isSignificant()) kinds << token.text(sql).toString();
    }
    EXPECT_EQ(pasted, sql);
    // Ten significant tokens remain. The nested block comment, the line comment with its CRLF, and
    // the spaces are not among them.
    EXPECT_EQ(kinds, (QStringList{u("SELECT"), u("[a]]b]"), u(","), u("N'x''y'"), u(","), u("\"q\"\"r\""), u("0x0F"),
                                  u(","), u("1.5e3"), u(";")}));
}

TEST(SqlTokens, an_unclosed_string_comment_or_bracket_runs_to_the_end) {
    for (const char* text : {"SELECT 'abc", "SELECT /* a /* b */", "SELECT [abc"}) {
        const QString sql = u(text);
        const QList<SqlToken> tokens = F_SqlTokens(sql);
        ASSERT_FALSE(tokens.isEmpty());
        EXPECT_EQ(tokens.last().start + tokens.last().length, sql.size()) << text;
        // Each text yields SELECT, a space, and one token holding the unclosed rest.
        EXPECT_EQ(tokens.size(), 3) << text;
    }
}

TEST(MaskSecrets, masks_the_password_of_login_and_role_statements) {
    // The value after PASSWORD is masked whole, whether it is a quoted string, an N string or a
    // hex value. Words after it, such as MUST_CHANGE, HASHED and UNLOCK, stay. OLD_PASSWORD values
    // are masked as well. The comment-and-line-break case shows a PASSWORD separated from '=' by
    // CRLF is still found. In the same case, the later SELECT 'p' is untouched.
    const Case cases[] = {
        {"CREATE LOGIN [o'b]]x] WITH PASSWORD = 'p''w', DEFAULT_DATABASE = [demo]",
         "CREATE LOGIN [o'b]]x] WITH PASSWORD = ********, DEFAULT_DATABASE = [demo]"},
        {"create login u with password=N'鍵 pw' must_change, check_policy = off",
         "create login u with password=******** must_change, check_policy = off"},
        {"CREATE LOGIN u WITH PASSWORD = 0x0200ABCDEF HASHED", "CREATE LOGIN u WITH PASSWORD = ******** HASHED"},
        {"ALTER LOGIN u WITH PASSWORD = 'new' OLD_PASSWORD = 'old'",
         "ALTER LOGIN u WITH PASSWORD = ******** OLD_PASSWORD = ********"},
        {"ALTER LOGIN u WITH PASSWORD = 'n' UNLOCK", "ALTER LOGIN u WITH PASSWORD = ******** UNLOCK"},
        {"CREATE USER c WITH PASSWORD = 'p'", "CREATE USER c WITH PASSWORD = ********"},
        {"CREATE APPLICATION ROLE r WITH PASSWORD = 'p', DEFAULT_SCHEMA = dbo",
         "CREATE APPLICATION ROLE r WITH PASSWORD = ********, DEFAULT_SCHEMA = dbo"},
        {"ALTER APPLICATION ROLE r WITH NAME = r2, PASSWORD = N'p'",
         "ALTER APPLICATION ROLE r WITH NAME = r2, PASSWORD = ********"},
        {"CREATE CREDENTIAL c WITH IDENTITY = 'who', SECRET = 's'",
         "CREATE CREDENTIAL c WITH IDENTITY = 'who', SECRET = ********"},
        // Comments, line breaks and a second statement in one text.
        {"SELECT 1;\r\nCREATE /* x */ LOGIN u WITH -- the password\r\n PASSWORD\r\n= 'p'\r\nSELECT 'p'",
         "SELECT 1;\r\nCREATE /* x */ LOGIN u WITH -- the password\r\n PASSWORD\r\n= ********\r\nSELECT 'p'"},
        {"IF NOT EXISTS (SELECT * FROM sys.sql_logins WHERE name = 'u') CREATE LOGIN u WITH PASSWORD = 'p'",
         "IF NOT EXISTS (SELECT * FROM sys.sql_logins WHERE name = 'u') CREATE LOGIN u WITH PASSWORD = ********"},
    };
    expectMasked(cases);
}

TEST(MaskSecrets, masks_the_password_of_key_and_certificate_statements) {
    // Passwords after ENCRYPTION BY and DECRYPTION BY are masked, including several in one
    // parenthesised list. The SUBJECT string containing 'PASSWORD = x' stays, because it is a
    // single string token.
    const Case cases[] = {
        {"CREATE MASTER KEY ENCRYPTION BY PASSWORD = 'p'", "CREATE MASTER KEY ENCRYPTION BY PASSWORD = ********"},
        {"ALTER MASTER KEY REGENERATE WITH ENCRYPTION BY PASSWORD = 'p'",
         "ALTER MASTER KEY REGENERATE WITH ENCRYPTION BY PASSWORD = ********"},
        {"ALTER MASTER KEY ADD ENCRYPTION BY PASSWORD = N'p'",
         "ALTER MASTER KEY ADD ENCRYPTION BY PASSWORD = ********"},
        {"OPEN MASTER KEY DECRYPTION BY PASSWORD = 'p'", "OPEN MASTER KEY DECRYPTION BY PASSWORD = ********"},
        {"CREATE SYMMETRIC KEY k WITH ALGORITHM = AES_256 ENCRYPTION BY PASSWORD = 'p'",
         "CREATE SYMMETRIC KEY k WITH ALGORITHM = AES_256 ENCRYPTION BY PASSWORD = ********"},
        {"ALTER SYMMETRIC KEY k ADD ENCRYPTION BY PASSWORD = 'p'",
         "ALTER SYMMETRIC KEY k ADD ENCRYPTION BY PASSWORD = ********"},
        {"OPEN SYMMETRIC KEY k DECRYPTION BY PASSWORD = 'p'", "OPEN SYMMETRIC KEY k DECRYPTION BY PASSWORD = ********"},
        {"CREATE CERTIFICATE c ENCRYPTION BY PASSWORD = 'p' WITH SUBJECT = 'PASSWORD = x'",
         "CREATE CERTIFICATE c ENCRYPTION BY PASSWORD = ******** WITH SUBJECT = 'PASSWORD = x'"},
        {"CREATE CERTIFICATE c FROM FILE = 'c.cer' WITH PRIVATE KEY (FILE = 'c.pvk', DECRYPTION BY PASSWORD = 'a')",
         "CREATE CERTIFICATE c FROM FILE = 'c.cer' WITH PRIVATE KEY (FILE = 'c.pvk', DECRYPTION BY PASSWORD = "
         "********)"},
        {"BACKUP CERTIFICATE c TO FILE = 'c.cer' WITH PRIVATE KEY (FILE = 'c.pvk', ENCRYPTION BY PASSWORD = 'e', "
         "DECRYPTION BY PASSWORD = 'd')",
         "BACKUP CERTIFICATE c TO FILE = 'c.cer' WITH PRIVATE KEY (FILE = 'c.pvk', ENCRYPTION BY PASSWORD = ********, "
         "DECRYPTION BY PASSWORD = ********)"},
        {"BACKUP MASTER KEY TO FILE = 'k' ENCRYPTION BY PASSWORD = 'p'",
         "BACKUP MASTER KEY TO FILE = 'k' ENCRYPTION BY PASSWORD = ********"},
        {"RESTORE SERVICE MASTER KEY FROM FILE = 'k' DECRYPTION BY PASSWORD = 'p'",
         "RESTORE SERVICE MASTER KEY FROM FILE = 'k' DECRYPTION BY PASSWORD = ********"},
        {"CREATE ASYMMETRIC KEY k WITH ALGORITHM = RSA_2048 ENCRYPTION BY PASSWORD = 'p'",
         "CREATE ASYMMETRIC KEY k WITH ALGORITHM = RSA_2048 ENCRYPTION BY PASSWORD = ********"},
        {"ALTER ASYMMETRIC KEY k WITH PRIVATE KEY (DECRYPTION BY PASSWORD = 'o', ENCRYPTION BY PASSWORD = 'n')",
         "ALTER ASYMMETRIC KEY k WITH PRIVATE KEY (DECRYPTION BY PASSWORD = ********, ENCRYPTION BY PASSWORD = "
         "********)"},
    };
    expectMasked(cases);
}

TEST(MaskSecrets, masks_the_password_arguments_of_system_procedures) {
    // Positional arguments are masked by place: the second of sp_addlogin, the first two of
    // sp_password, the second of the app-role procedures and the fifth of sp_addlinkedsrvlogin.
    // Named arguments are masked by name in any order and case. Database- and owner-qualified or
    // bracketed procedure names still match. Variables and NULL are left alone. A negative number
    // is masked as one value. Masking stops where the next statement's keyword starts.
    const Case cases[] = {
        {"EXEC sp_addlogin N'o''b',N'p,w',N'db'", "EXEC sp_addlogin N'o''b',********,N'db'"},
        {"EXEC sp_addlogin u1,secret,db", "EXEC sp_addlogin u1,********,db"},
        {"sp_addlogin 'u', 'p'", "sp_addlogin 'u', ********"},
        {"EXECUTE master.dbo.sp_addlogin @loginame = 'u', @passwd = 'p', @defdb = 'db'",
         "EXECUTE master.dbo.sp_addlogin @loginame = 'u', @passwd = ********, @defdb = 'db'"},
        {"exec [master]..[SP_ADDLOGIN] @defdb = 'db', @PASSWD = N'p', @loginame = 'u'",
         "exec [master]..[SP_ADDLOGIN] @defdb = 'db', @PASSWD = ********, @loginame = 'u'"},
        {"EXEC @rc = sp_addlogin 'u', 'p'", "EXEC @rc = sp_addlogin 'u', ********"},
        {"EXEC sp_addlogin 'u', @pw, 'db'", nullptr},
        {"EXEC sp_addlogin 'u', NULL, 'db'", nullptr},
        {"EXEC sp_addlogin 'u'", nullptr},
        {"EXEC sp_password 'old', 'new', 'u'", "EXEC sp_password ********, ********, 'u'"},
        {"EXEC sp_password NULL, 'new', 'u'", "EXEC sp_password NULL, ********, 'u'"},
        {"EXEC sp_password @new = 'n', @loginame = 'u', @old = 'o'",
         "EXEC sp_password @new = ********, @loginame = 'u', @old = ********"},
        {"EXEC sp_addapprole 'r', 'p'", "EXEC sp_addapprole 'r', ********"},
        {"EXEC sp_addapprole @rolename = 'r', @password = 'p'",
         "EXEC sp_addapprole @rolename = 'r', @password = ********"},
        {"EXEC sp_approlepassword 'r', 'p'", "EXEC sp_approlepassword 'r', ********"},
        {"EXEC sp_approlepassword @newpwd = 'p', @rolename = 'r'",
         "EXEC sp_approlepassword @newpwd = ********, @rolename = 'r'"},
        {"EXEC sp_setapprole 'r', 'p'", "EXEC sp_setapprole 'r', ********"},
        {"EXEC sp_addlinkedsrvlogin 'srv', 'false', NULL, 'rmt', 'p'",
         "EXEC sp_addlinkedsrvlogin 'srv', 'false', NULL, 'rmt', ********"},
        // The argument list ends where the next statement starts.
        {"EXEC sp_addlogin 'u', 'p' EXEC sp_password 'p', 'q' SELECT 'r', 's'",
         "EXEC sp_addlogin 'u', ******** EXEC sp_password ********, ******** SELECT 'r', 's'"},
        {"EXEC sp_addlogin 'u', -1", "EXEC sp_addlogin 'u', ********"},
    };
    expectMasked(cases);
}

TEST(MaskSecrets, leaves_look_alikes_as_they_are) {
    // Nothing is masked in these cases: password columns in queries, text inside strings, comments
    // or bracketed names, a login made from Windows or with a variable, and a PASSWORD after a ';'
    // that ended the login statement. Procedure names seen only as strings, with extra prefixes,
    // or used as column names are also left alone, and empty input stays empty.
    const Case cases[] = {
        {"SELECT password FROM users WHERE password = 'x'", nullptr},
        {"UPDATE users SET password = 'x' WHERE id = 1", nullptr},
        {"CREATE TABLE t (password varchar(20) DEFAULT 'x')", nullptr},
        {"SELECT 'CREATE LOGIN u WITH PASSWORD = ''p''' AS text", nullptr},
        {"-- CREATE LOGIN u WITH PASSWORD = 'p'\r\nSELECT 1", nullptr},
        {"/* CREATE LOGIN u WITH /* nested */ PASSWORD = 'p' */ SELECT 1", nullptr},
        {"SELECT [PASSWORD = 'x'], \"password\" FROM t", nullptr},
        {"CREATE LOGIN u FROM WINDOWS", nullptr},
        {"CREATE LOGIN u WITH PASSWORD = @pw", nullptr},
        {"CREATE LOGIN u WITH NAME = 'x'; SELECT * FROM t WHERE password = 'y'", nullptr},
        {"SELECT * FROM sys.objects WHERE name = 'sp_addlogin'", nullptr},
        {"EXEC sp_helplogins 'u'", nullptr},
        {"EXEC my_sp_addlogin 'u', 'p'", nullptr},
        {"SELECT sp_password, 'x' FROM t", nullptr},
        {"", nullptr},
    };
    expectMasked(cases);
}

}  // namespace
