/*
 * Tests for turning database object names into file names. F_FileNamePart maps any name to a
 * single visible file-name part. F_FileInFolder accepts a name only if it resolves to a file
 * directly inside the given folder. F_DistinctFiles builds one path per name and refuses a list in
 * which two names would map to the same file. Failures come back in an Outcome whose description
 * carries the messages checked here.
 */
#include "basics/modFileName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

TEST(FileNames, a_name_becomes_one_visible_file_name_of_its_own) {
    // The cases show these mappings: slashes, backslashes and the characters Windows reserves
    // become their full-width forms; a leading or trailing dot becomes a full-width dot; control
    // characters and trailing spaces become '_'; a device name such as CON or nul gets '_' after
    // its base; and an empty name becomes '_'. COM10 and dbo.CON are left as they are.
    struct Case {
        QString name;
        const char* part;
    } const cases[] = {
        {u("dbo.T1"), "dbo.T1"},
        {u("dbo.受注 明細"), "dbo.受注 明細"},
        {u("../../x"), "．.／..／x"},
        {u("/tmp/x"), "／tmp／x"},
        {u("a/b"), "a／b"},
        {u("a\\b"), "a＼b"},
        {u("dbo.a_b"), "dbo.a_b"},
        {u(".hidden"), "．hidden"},
        {u("."), "．"},
        {u(".."), "．．"},
        {u("dbo.x."), "dbo.x．"},
        {u("dbo.x "), "dbo.x_"},
        {u("dbo.x . "), "dbo.x_．_"},
        {u("a\tb\nc"), "a_b_c"},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") + QChar(0x7F), "a_b_"},
        {u("a:b*c?d\"e<f>g|h"), "a：b＊c？d＂e＜f＞g｜h"},
        {u("CON"), "CON_"},
        {u("nul.sql"), "nul_.sql"},
        {u("com1"), "com1_"},
        {u("Lpt9 .x"), "Lpt9_ .x"},
        {u("COM10"), "COM10"},
        {u("dbo.CON"), "dbo.CON"},
        {u(""), "_"},
        {u("東京한𠮷"), "東京한𠮷"},
        {u("全角／スラッシュ"), "全角／スラッシュ"},
    };
    for (const Case& c : cases) {
        const QString part = F_FileNamePart(c.name);
        EXPECT_EQ(part, u(c.part)) << c.name.toStdString();
        // Whatever the input, the part can never name another folder, step out of one or be
        // hidden.
        EXPECT_FALSE(part.contains(u'/') || part.contains(u'\\') || part.startsWith(u'.')) << c.part;
    }
}

TEST(FileNames, a_path_is_refused_unless_it_is_a_file_of_the_folder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Outcome<QString> ok = F_FileInFolder(dir.path(), u("dbo.T1.csv"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok.value(), dir.filePath(u("dbo.T1.csv")));
    // A folder given with a trailing '/' is accepted, and a part built by F_FileNamePart passes
    // even when it comes from a path such as ../../x.
    EXPECT_TRUE(F_FileInFolder(dir.path() + u("/"), F_FileNamePart(u("../../x")) + u(".csv")));
    for (const char* bad : {"../x.csv", "/tmp/x.csv", "a/b.csv", "a\\b.csv", "..", ".", ""}) {
        const Outcome<QString> refused = F_FileInFolder(dir.path(), u(bad));
        ASSERT_FALSE(refused) << bad;
        EXPECT_TRUE(refused.failure().description.contains(u("の中のファイルを指していないため出力しません。")));
    }
    // An empty folder is refused rather than being taken as the current folder.
    EXPECT_FALSE(F_FileInFolder(QString(), u("x.csv"))) << "no folder is not the current one";
}

TEST(FileNames, objects_that_would_share_a_file_are_refused_naming_both) {
    const QString folder = QDir::tempPath();
    const Outcome<QStringList> files =
        F_DistinctFiles(folder, {u("dbo.a/b"), u("dbo.a_b"), u(".hidden"), u("dbo.受注")}, u(".csv"));
    ASSERT_TRUE(files);
    EXPECT_EQ(files.value(),
              (QStringList{QDir(folder).filePath(u("dbo.a／b.csv")), QDir(folder).filePath(u("dbo.a_b.csv")),
                           QDir(folder).filePath(u("．hidden.csv")), QDir(folder).filePath(u("dbo.受注.csv"))}));
    struct Case {
        QStringList names;
        const char* message;
    } const cases[] = {
        {{u("dbo.a/b"), u("dbo.T"), u("dbo.a／b")}, "[dbo.a/b]と[dbo.a／b]は同じファイル名[dbo.a／b.csv]になるため"},
        {{u("dbo.T1"), u("dbo.t1")}, "[dbo.T1]と[dbo.t1]は同じファイル名[dbo.t1.csv]になるため"},
        {{u("a\tb"), u("a\nb")}, "[a\tb]と[a\nb]は同じファイル名[a_b.csv]"},
        {{u("x."), u("x．")}, "[x.]と[x．]"},
    };
    for (const Case& c : cases) {
        const Outcome<QStringList> refused = F_DistinctFiles(folder, c.names, u(".csv"));
        ASSERT_FALSE(refused) << c.message;
        EXPECT_TRUE(refused.failure().description.startsWith(u(c.message)))
            << refused.failure().description.toStdString();
    }
}

}  // namespace
