/*
 * Tests how a completed login sets the session globals. S_CompleteLogin stores the connection,
 * owner and database name, joins server and database into gstrServerDB, tries to create a folder
 * for it under gstrAppPath, and puts the history file inside that folder or, if it cannot, in a
 * file named after the path beside it. F_ServerDBPath turns the names into a relative folder that
 * stays below the program folder. S_EndSession, run after each test, releases only the connection.
 */
#include "services/modSession.h"

#include "basics/modCommon.h"
#include "connection/AdoConnection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

class Session : public ::testing::Test {
protected:
    QTemporaryDir programDir;

    // The trailing slash is needed because paths are built by appending to gstrAppPath.
    void SetUp() override { gstrAppPath = programDir.path() + u("/"); }
    void TearDown() override { S_EndSession(); }
};

TEST_F(Session, a_login_makes_the_connection_folder_and_keeps_the_history_inside_it) {
    auto connection = std::make_shared<AdoConnection>();
    S_CompleteLogin(connection, u("dbo"), u("SV01"), u("SALES"));

    EXPECT_EQ(gcnDB, connection);
    EXPECT_EQ(gstrDefaultOwner, u("dbo"));
    EXPECT_EQ(gstrDBName, u("SALES"));
    EXPECT_EQ(gstrServerDB, u("SV01.SALES"));
    EXPECT_TRUE(QFileInfo(gstrAppPath + u("SV01.SALES")).isDir());
    EXPECT_EQ(gstrHistoryPath, gstrAppPath + u("SV01.SALES/History.dat"));
    EXPECT_TRUE(F_MakeServerFolder()) << "an existing folder is fine";
}

// The backslash becomes a folder level. The first level SV01 does not exist, so nothing is created
// and the history falls back to a .dat file at the two-level path.
TEST_F(Session, a_server_with_an_instance_part_falls_back_to_a_history_file_beside_the_program) {
    S_CompleteLogin(nullptr, QString(), u("SV01\\INST"), u("SALES"));
    EXPECT_EQ(gstrServerDB, u("SV01\\INST.SALES")) << "kept as typed";
    EXPECT_FALSE(QFileInfo::exists(gstrAppPath + u("SV01")));
    EXPECT_EQ(gstrHistoryPath, gstrAppPath + u("SV01/INST.SALES.dat"));

    // Once the first level exists, the second one is made.
    ASSERT_TRUE(QDir(gstrAppPath).mkdir(u("SV01")));
    EXPECT_TRUE(F_MakeServerFolder());
    EXPECT_TRUE(QFileInfo(gstrAppPath + u("SV01/INST.SALES")).isDir());
}

// Each case fixes the exact folder produced from names with dots, slashes, backslashes or colons.
// The loop also checks that the cleaned history path lies inside the program folder.
TEST_F(Session, server_and_database_names_like_paths_keep_history_and_traces_below_the_base) {
    struct Case {
        const char* server;
        const char* database;
        const char* folder;  // below gstrAppPath
    } const cases[] = {
        {"SV01", "../../x", "SV01...／..／x"},
        {"SV01", "/tmp/x", "SV01.／tmp／x"},
        {"..", "x", "．..x"},
        {"..\\..", "x", "．．/．..x"},
        {"SV01\\", "x", "SV01/．x"},
        {"127.0.0.1,1433", "売上:月次", "127.0.0.1,1433.売上：月次"},
    };
    for (const Case& c : cases) {
        S_CompleteLogin(nullptr, QString(), u(c.server), u(c.database));
        EXPECT_EQ(F_ServerDBPath(), u(c.folder)) << c.server << " " << c.database;
        const QString history = QDir::cleanPath(gstrHistoryPath);
        EXPECT_TRUE(history.startsWith(QDir::cleanPath(programDir.path()) + u("/"))) << history.toStdString();
    }
    // No folder may be created outside the program folder by a name that tries to climb out of it.
    EXPECT_FALSE(QFileInfo::exists(programDir.path() + u("/../x"))) << "nothing beside the base";
}

// A plain file with the folder's name blocks the folder, so the history falls back to a .dat file
// beside it, and the login still completes.
TEST_F(Session, a_file_in_the_way_of_the_folder_is_no_error) {
    QFile blocker(gstrAppPath + u("SV02.SALES"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    S_CompleteLogin(nullptr, QString(), u("SV02"), u("SALES"));
    EXPECT_EQ(gstrHistoryPath, gstrAppPath + u("SV02.SALES.dat"));
}

// Once S_EndSession drops the connection it is destroyed, as the expired weak_ptr shows. The
// server, database and owner globals stay until the next login overwrites all of them.
TEST_F(Session, logging_out_releases_only_the_connection_and_the_next_login_replaces_the_rest) {
    auto first = std::make_shared<AdoConnection>();
    std::weak_ptr<AdoConnection> watch = first;
    S_CompleteLogin(std::move(first), u("sa_user"), u("SV01"), u("SALES"));
    S_EndSession();
    EXPECT_EQ(gcnDB, nullptr);
    EXPECT_TRUE(watch.expired()) << "the connection closes with its last reference";
    EXPECT_EQ(gstrServerDB, u("SV01.SALES"));
    EXPECT_EQ(gstrDefaultOwner, u("sa_user"));

    S_CompleteLogin(std::make_shared<AdoConnection>(), u("dbo"), u("127.0.0.1,1433"), u("demo"));
    EXPECT_EQ(gstrServerDB, u("127.0.0.1,1433.demo"));
    EXPECT_EQ(gstrDBName, u("demo"));
    EXPECT_EQ(gstrDefaultOwner, u("dbo"));
    EXPECT_EQ(gstrHistoryPath, gstrAppPath + u("127.0.0.1,1433.demo/History.dat"));
}

}  // namespace
