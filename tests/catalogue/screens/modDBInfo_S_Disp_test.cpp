/*
 * Tests the S_Disp* fillers that load a clsListViewEX report with catalogue objects from the
 * CatalogueStandin server. Each fill sets its kind's column headers and alignments and replaces
 * the rows. The helpers read back one column, whole rows joined with '|', and the headers as
 * text:align through the view's model. Cases cover owner and system-flag filtering, the label
 * columns, the Oracle-only package kinds and failing queries.
 */
#include "catalogue/CatalogueStandin.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "services/modSession.h"

#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXModel.h"
#include "controls/clsListViewEXView.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>
#include <QWidget>

#include <functional>

namespace {

using Filler = std::function<void(clsListViewEX&, const QString&, bool)>;

const QString kOracle = QStringLiteral("この一覧は Oracle のみの対応となっています。");
const QStringList kSystemTables{"dbo.syscolumns", "dbo.syscomments",  "dbo.sysconstraints", "dbo.sysforeignkeys",
                                "dbo.sysindexes", "dbo.sysindexkeys", "dbo.sysobjects",     "dbo.sysreferences",
                                "dbo.systypes",   "dbo.sysusers"};
// The first three entries are owned by dbo, which is why the dbo cases take mid(0, 3).
const QStringList kUserTables{"dbo.abcdefghijklmnopqrstuvwxyz0123456789", "dbo.受注", "dbo.顧客", "kanri.メモ"};

class ObjectListView : public CatalogueStandin {
protected:
    // The list view needs its host widget and Create() before any fill can load it.
    void SetUp() override {
        CatalogueStandin::SetUp();
        host.resize(600, 300);
        lv.TargetPictureBox(&host);
        lv.Create();
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < lv.ListItemsCount(); ++r) out << lv.ListItemsText(r, c);
        return out;
    }
    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < lv.ListItemsCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < lv.ColumnHeaderCount(); ++c) cells << lv.ListItemsText(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // "text:align" per column.
    QStringList headers() const {
        QStringList out;
        // The cast assumes the view's model is a clsListViewEXModel.
        const auto* model = static_cast<const clsListViewEXModel*>(lv.view()->model());
        for (int c = 0; c < model->columns(); ++c)
            out << model->column(c).text + QLatin1Char(':') + QString::number(model->column(c).align);
        return out;
    }
    ScriptedDialogsGuard dialogs;
    QWidget host;
    clsListViewEX lv;
};

// Owner matching ignores case, and the system flag puts the system tables ahead of the user ones.
// An unknown owner gives no rows. Each fill replaces the previous rows, so the last fill leaves
// the column read afterwards.
TEST_F(ObjectListView, tables_obey_the_system_flag_for_every_owner_filter) {
    struct Case {
        QString owner;
        bool system;
        QStringList names;
    };
    const Case cases[] = {
        {"*", false, kUserTables},
        {"*", true, kSystemTables + kUserTables},
        {"DBO", false, kUserTables.mid(0, 3)},
        {"Dbo", true, kSystemTables + kUserTables.mid(0, 3)},
        {"kanri", true, {"kanri.メモ"}},
        {"nobody", true, {}},
    };
    for (const Case& c : cases) {
        S_DispTables(lv, c.owner, c.system);
        EXPECT_EQ(column(0), c.names) << c.owner.toStdString() << " " << c.system;
    }
    EXPECT_EQ(headers(), (QStringList{"テーブル名:0", "作成日:0"}));
    // Every creation date must have the zero-padded yyyy/MM/dd HH:mm:ss form.
    const QRegularExpression date(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const QString& created : column(1)) EXPECT_TRUE(date.match(created).hasMatch()) << created.toStdString();
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(ObjectListView, views_list_owner_dot_name_with_creation_date) {
    S_DispViews(lv, "*", false);
    EXPECT_EQ(column(0), (QStringList{"dbo.V_受注", "kanri.V_メモ"}));
    EXPECT_EQ(headers(), (QStringList{"ビュー名:0", "作成日:0"}));
    S_DispViews(lv, "KANRI", false);
    EXPECT_EQ(column(0), QStringList{"kanri.V_メモ"});
    // After a fill the first row is selected.
    EXPECT_EQ(lv.ListItemsSelectIndex(), 0);
}

TEST_F(ObjectListView, indexes_show_key_labels_and_long_names_whole) {
    S_DispIndexes(lv, "*", false);
    // UNIQUE and TYPE use alignment 2 and the name columns 0. The TYPE cell is empty in every row,
    // and names are not padded here, unlike the list-widget lines.
    EXPECT_EQ(headers(), (QStringList{"インデックス名:0", "UNIQUE:2", "TYPE:2", "テーブル名:0"}));
    EXPECT_EQ(rows(), (QStringList{
                          "dbo.abcdefghijklmnopqrstuvwxyz0123456789|--/--||dbo.abcdefghijklmnopqrstuvwxyz0123456789",
                          "dbo.IX_受注_コード|--/--||dbo.受注",
                          "dbo.PK_受注|PK/UQ||dbo.受注",
                          "dbo.PK_顧客|PK/UQ||dbo.顧客",
                          "dbo.UQ_顧客_名前|--/UQ||dbo.顧客",
                          "kanri.PK_メモ|PK/UQ||kanri.メモ",
                      }));
    // The system flag adds the indexes of system tables.
    S_DispIndexes(lv, "*", true);
    EXPECT_TRUE(column(0).contains("dbo.sysobjects"));
}

// A named owner brings in its system objects even with the flag off, in line with the owner filter
// ignoring that flag.
TEST_F(ObjectListView, one_owner_lists_its_system_objects_whatever_the_flag) {
    S_DispIndexes(lv, "dbo", false);
    EXPECT_TRUE(column(0).contains("dbo.sysobjects"));
    EXPECT_FALSE(column(0).contains("kanri.PK_メモ"));
    S_DispIndexes(lv, "KANRI", false);
    EXPECT_EQ(column(0), QStringList{"kanri.PK_メモ"});
}

// A row holds the kind label, owner.name and the table name without its owner. The system flag
// does not change the rows, and the owner is matched in any case.
TEST_F(ObjectListView, constraints_show_kind_label_owner_name_and_bare_table) {
    S_DispConstraints(lv, "*", false);
    EXPECT_EQ(headers(), (QStringList{"種類:2", "制約名:0", "テーブル名:0"}));
    const QStringList all{"FK|dbo.FK_受注_顧客|受注", "PK|dbo.PK_受注|受注",      "CK|dbo.CK_顧客_ランク|顧客",
                          "PK|dbo.PK_顧客|顧客",      "UQ|dbo.UQ_顧客_名前|顧客", "PK|kanri.PK_メモ|メモ"};
    EXPECT_EQ(rows(), all);
    S_DispConstraints(lv, "*", true);
    EXPECT_EQ(rows(), all);
    S_DispConstraints(lv, "Kanri", false);
    EXPECT_EQ(rows(), QStringList{"PK|kanri.PK_メモ|メモ"});
}

// Every kind is run with the system flag off and then on. The rows are the same either way, with a
// single left-aligned header; kanri owns no trigger.
TEST_F(ObjectListView, procedures_functions_and_triggers_have_one_column) {
    struct Case {
        Filler fill;
        QString header;
        QString owner;
        QStringList names;
    };
    const Case cases[] = {
        {S_DispProcedures, "プロシージャ名", "*", {"dbo.P_受注件数", "kanri.P_メモ"}},
        {S_DispProcedures, "プロシージャ名", "KANRI", {"kanri.P_メモ"}},
        {[](clsListViewEX& l, const QString& o, bool s) { S_DispFunctions(l, "FUNCT", o, s); },
         "ファンクション名",
         "*",
         {"dbo.F_税込"}},
        {S_DispTriggers, "トリガー名", "DBO", {"dbo.TR_受注"}},
        {S_DispTriggers, "トリガー名", "kanri", {}},
    };
    for (const Case& c : cases) {
        for (const bool system : {false, true}) {
            c.fill(lv, c.owner, system);
            EXPECT_EQ(rows(), c.names) << c.header.toStdString() << " " << c.owner.toStdString();
            EXPECT_EQ(headers(), QStringList{c.header + ":0"});
        }
    }
    EXPECT_TRUE(dialogs->calls().empty());
}

// A package kind sets its own header, clears the rows left by the table fill, and shows an
// exclamation box each time.
TEST_F(ObjectListView, package_kinds_set_the_header_and_say_they_are_for_oracle_only) {
    S_DispTables(lv, "*", false);
    S_DispFunctions(lv, "PKGHD", "*", false);
    EXPECT_EQ(headers(), QStringList{"パッケージ名:0"});
    EXPECT_EQ(lv.ListItemsCount(), 0);
    S_DispFunctions(lv, "PKGBD", "*", false);
    EXPECT_EQ(headers(), QStringList{"パッケージボディ名:0"});
    ASSERT_EQ(dialogs->messageTexts(), (QStringList{kOracle, kOracle}));
    EXPECT_EQ(dialogs->calls()[0].icon, MsgIcon::Exclamation);
}

// With the gstrConnect login refused, the procedure fill keeps its header, has no rows and shows
// one exclamation box whose text contains CRLF. Without a session link, the table fill also shows
// a box, and painting is on again after both failures.
TEST_F(ObjectListView, a_failing_query_shows_the_error_box_and_leaves_the_headers) {
    gstrConnect = server_->connectionString(QStringLiteral("msdb"), QStringLiteral("sa"), QStringLiteral("wrong"));
    S_DispProcedures(lv, "*", false);
    EXPECT_EQ(headers(), QStringList{"プロシージャ名:0"});
    EXPECT_EQ(lv.ListItemsCount(), 0);
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(dialogs->calls()[0].text.contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(lv.view()->updatesEnabled());

    gcnDB.reset();
    S_DispTables(lv, "*", false);
    EXPECT_EQ(dialogs->calls().size(), 2u);
    EXPECT_TRUE(lv.view()->updatesEnabled());
}

}  // namespace
