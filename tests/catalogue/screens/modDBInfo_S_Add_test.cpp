/*
 * Exercises the fillers that put catalogue names into list widgets and combo boxes, run against
 * the CatalogueStandin server with a scripted dialog guard that records every message box. Table
 * and view fills append or clear according to a flag. Index, constraint, procedure, function and
 * trigger fills replace the target's lines. The owner list, column names, logins and databases
 * have fills of their own. After each fill the tests check the item texts, the selection, the
 * signals and the recorded dialog calls, including runs where the login is refused or there is no
 * session link.
 */
#include "catalogue/CatalogueStandin.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "services/modSession.h"

#include "basics/clsString.h"
#include "connection/AdoError.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>

namespace {

// Expected notice when a package kind is requested from these fillers.
const QString kOracle = QStringLiteral("この一覧は Oracle のみの対応となっています。");

// Collects item texts in row order so that a whole list can be compared in one assertion.
QStringList items(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

QStringList items(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
    return out;
}

// Pads with the project's clsString::F_AddSpace to the same width of 30 that the fillers use for
// names.
QString pad(const QString& text) { return clsString().F_AddSpace(text, 30, false); }

class ListBoxFillers : public CatalogueStandin {
protected:
    ScriptedDialogsGuard dialogs;
    QListWidget list;
    QComboBox combo;
};

// The second argument decides whether the target is cleared first: true empties it, false appends.
// Neither case sets a current index or emits currentIndexChanged.
TEST_F(ListBoxFillers, tables_and_views_append_into_one_combo_box_without_selecting) {
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    S_AddTables(&combo, true, "kanri", true);
    S_AddViews(&combo, false, "kanri", true);
    // The view line lands after the table line because the view call passed false and so appended.
    EXPECT_EQ(items(combo), (QStringList{"kanri.メモ", "kanri.V_メモ"}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changed.count(), 0);
    // Passing true again clears the kanri lines first; the user tables of every owner then fill
    // the box, and system tables stay out because the last flag is false.
    S_AddTables(&combo, true, "*", false);
    EXPECT_EQ(items(combo),
              (QStringList{"dbo.abcdefghijklmnopqrstuvwxyz0123456789", "dbo.受注", "dbo.顧客", "kanri.メモ"}));
}

// Appending keeps the lines already there and the current index, so index 1 is still selected with
// three items.
TEST_F(ListBoxFillers, an_appending_fill_keeps_the_selected_line) {
    list.addItem("前の行");
    S_AddViews(&list, false, "*", false);
    EXPECT_EQ(items(list), (QStringList{"前の行", "dbo.V_受注", "kanri.V_メモ"}));
    combo.addItems({"a", "b"});
    combo.setCurrentIndex(1);
    S_AddViews(&combo, false, "dbo", false);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.count(), 3);
}

// An index fill replaces the list, so the old line is gone. Each line is the padded index name, a
// tab, the key label, a tab, then owner.table. A name already longer than 30 is kept whole.
TEST_F(ListBoxFillers, index_lines_pad_the_name_to_thirty_bytes_and_never_cut_it) {
    list.addItem("消える");
    S_AddIndexes(&list, "*", false);
    const QStringList lines = items(list);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "dbo.abcdefghijklmnopqrstuvwxyz0123456789\t--/--\tdbo.abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(lines[1], pad("dbo.IX_受注_コード") + "\t--/--\tdbo.受注");
    // Width is counted in bytes, with each wide character counting two. In "dbo.IX_受注_コード", 8
    // ASCII characters plus 5 wide ones make 18 bytes, and 30 - 18 = 12 spaces.
    EXPECT_EQ(lines[1], "dbo.IX_受注_コード" + QString(12, QLatin1Char(' ')) + "\t--/--\tdbo.受注");
    EXPECT_EQ(lines[2], pad("dbo.PK_受注") + "\tPK/UQ\tdbo.受注");
    EXPECT_EQ(lines[5], pad("kanri.PK_メモ") + "\tPK/UQ\tkanri.メモ");
}

// A constraint line is the kind label, the padded constraint name without its owner, then
// owner.table. "KANRI" matches kanri in any case, and the second call replaces the first call's
// line.
TEST_F(ListBoxFillers, constraint_lines_put_the_kind_first_and_the_owner_on_the_table) {
    S_AddConstraints(&list, "KANRI", false);
    EXPECT_EQ(items(list), QStringList{"PK\t" + pad("PK_メモ") + "\tkanri.メモ"});
    S_AddConstraints(&list, "*", true);
    EXPECT_EQ(items(list).first(), "FK\t" + pad("FK_受注_顧客") + "\tdbo.受注");
    EXPECT_EQ(items(list).size(), 6);
}

// Each call replaces the previous lines; "FUNCT" selects plain functions, and none of these fills
// shows a box.
TEST_F(ListBoxFillers, procedures_functions_and_triggers_replace_the_lines) {
    list.addItem("消える");
    S_AddProcedures(&list, "*", true);
    EXPECT_EQ(items(list), (QStringList{"dbo.P_受注件数", "kanri.P_メモ"}));
    S_AddFunctions(&list, "FUNCT", "dbo", false);
    EXPECT_EQ(items(list), QStringList{"dbo.F_税込"});
    S_AddTriggers(&list, "*", false);
    EXPECT_EQ(items(list), QStringList{"dbo.TR_受注"});
    EXPECT_TRUE(dialogs->calls().empty());
}

// A package kind empties the target and shows only the Oracle notice.
TEST_F(ListBoxFillers, package_kinds_say_so_and_empty_the_target) {
    list.addItems({"a", "b"});
    S_AddFunctions(&list, "PKGBD", "*", true);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(dialogs->messageTexts(), QStringList{kOracle});
}

// The trigger fill fails on the refused gstrConnect login even though the session link is still
// open. It empties the list, re-enables updates and shows one exclamation box. After the link is
// reset, the table fill leaves the combo untouched, unblocks its signals and shows a second box.
TEST_F(ListBoxFillers, a_failure_shows_the_target_again_then_the_error_box) {
    list.addItem("残る");
    gstrConnect = server_->connectionString(QStringLiteral("msdb"), QStringLiteral("sa"), QStringLiteral("wrong"));
    S_AddTriggers(&list, "*", false);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.updatesEnabled());
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].icon, MsgIcon::Exclamation);

    combo.addItem("残る");
    gcnDB.reset();
    S_AddTables(&combo, false, "*", false);
    EXPECT_EQ(items(combo), QStringList{"残る"});
    EXPECT_FALSE(combo.signalsBlocked());
    EXPECT_EQ(dialogs->calls().size(), 2u);
}

class OwnerList : public CatalogueStandin {
protected:
    ScriptedDialogsGuard dialogs;
    QComboBox combo;
};

// The all-users entry always comes first, followed by the users with database access.
TEST_F(OwnerList, holds_all_users_then_the_users_with_database_access) {
    S_AddUsers(&combo);
    EXPECT_EQ(items(combo), (QStringList{"全ユーザ", "dbo", "kanri"}));
    EXPECT_TRUE(dialogs->calls().empty());
}

// The default owner is matched in any case; an empty or unknown owner selects the all-users entry.
// Each pass uses a fresh combo box so that the signal count starts at zero.
TEST_F(OwnerList, selects_the_default_owner_in_any_case_else_all_users) {
    struct Case {
        QString owner;
        QString selected;
    };
    const Case cases[] = {{"DBO", "dbo"}, {"Kanri", "kanri"}, {"", "全ユーザ"}, {"guest", "全ユーザ"}};
    for (const Case& c : cases) {
        gstrDefaultOwner = c.owner;
        QComboBox fresh;
        QSignalSpy changed(&fresh, &QComboBox::currentIndexChanged);
        S_AddUsers(&fresh);
        EXPECT_EQ(fresh.currentText(), c.selected) << c.owner.toStdString();
        // The selection reaches the screen once, after the list is complete.
        EXPECT_EQ(changed.count(), 1) << c.owner.toStdString();
    }
}

TEST_F(OwnerList, is_read_on_the_session_link_without_logging_in_again) {
    // A login from gstrConnect would be refused: only the open session can answer.
    gstrConnect = server_->connectionString(QStringLiteral("msdb"), QStringLiteral("sa"), QStringLiteral("wrong"));
    S_AddUsers(&combo);
    EXPECT_EQ(items(combo), (QStringList{"全ユーザ", "dbo", "kanri"}));
    EXPECT_TRUE(dialogs->calls().empty());
}

// The old items are dropped, the all-users entry alone remains selected, and one message reports
// the failure.
TEST_F(OwnerList, falls_back_to_all_users_alone_when_the_query_fails) {
    combo.addItems({"old1", "old2"});
    // Without a session link the list logs in with gstrConnect, which is refused.
    gcnDB.reset();
    gstrConnect = server_->connectionString(QStringLiteral("msdb"), QStringLiteral("sa"), QStringLiteral("wrong"));
    S_AddUsers(&combo);
    EXPECT_EQ(items(combo), QStringList{"全ユーザ"});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(dialogs->messageTexts(), QStringList{"ユーザ情報の取得に失敗しました！"});
}

class ColumnNames : public CatalogueStandin {
protected:
    ScriptedDialogsGuard dialogs;
    QListWidget list;
};

// Field names are appended in column order after the existing lines; the owner part is optional.
TEST_F(ColumnNames, appends_the_fields_of_a_table_or_view_in_order) {
    list.addItem("既存");
    S_AddColumnNames({"dbo", "受注"}, &list);
    S_AddColumnNames({"", "V_受注"}, &list);
    EXPECT_EQ(items(list), (QStringList{"既存", "番号", "コード", "金額", "番号", "金額"}));
    EXPECT_TRUE(dialogs->calls().empty());
}

// For a missing object, nothing is added and exactly one message is shown.
TEST_F(ColumnNames, says_so_when_the_object_does_not_exist) {
    S_AddColumnNames({"dbo", "ない表"}, &list);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(dialogs->messageTexts(), QStringList{"カラム情報の取得に失敗しました！"});
}

// A header line of "name alias", or the bare name when the alias is empty, is followed by each
// column as [prefix].[column], where the prefix is the alias if given, otherwise the table name.
TEST_F(ColumnNames, view_column_lines_use_the_alias_or_the_table_name) {
    S_AddViewColumns(&list, {"", "顧客"}, "K");
    S_AddViewColumns(&list, {"", "受注"}, "");
    EXPECT_EQ(items(list), (QStringList{"顧客 K", "[K].[コード]", "[K].[名前]", "[K].[ランク]", "受注", "[受注].[番号]",
                                        "[受注].[コード]", "[受注].[金額]"}));
}

// The dotted text is bracketed as a single name, so the lookup fails after the header line has
// been written. The AdoError reaches the caller and no box is shown.
TEST_F(ColumnNames, a_name_with_a_dot_is_one_name_and_the_failure_is_left_to_the_caller) {
    EXPECT_THROW(S_AddViewColumns(&list, {"", "kanri.メモ"}, ""), AdoError);
    EXPECT_EQ(items(list), QStringList{"kanri.メモ"});
    EXPECT_TRUE(dialogs->calls().empty());
}

// Both fills replace any earlier items, select the first entry and return 0.
TEST_F(ColumnNames, logins_and_databases_fill_the_combo_box_and_select_the_first) {
    QComboBox logins;
    EXPECT_EQ(F_AddLogins(&logins), 0);
    EXPECT_TRUE(items(logins).contains("sa"));
    EXPECT_TRUE(items(logins).contains("kanri"));
    EXPECT_EQ(logins.currentIndex(), 0);
    QComboBox databases;
    databases.addItem("古い");
    EXPECT_EQ(F_AddDatabases(&databases), 0);
    EXPECT_TRUE(items(databases).contains("master"));
    EXPECT_TRUE(items(databases).contains("msdb"));
    EXPECT_FALSE(items(databases).contains("古い"));
    EXPECT_EQ(databases.currentIndex(), 0);
    EXPECT_TRUE(dialogs->calls().empty());
}

// Without a session link the fill returns -1 and empties the combo. Its single box starts with the
// error number followed by CRLF.
TEST_F(ColumnNames, logins_report_a_failure_and_give_minus_one) {
    gcnDB.reset();
    QComboBox logins;
    logins.addItem("古い");
    EXPECT_EQ(F_AddLogins(&logins), -1);
    EXPECT_EQ(logins.count(), 0);
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_TRUE(dialogs->calls()[0].text.startsWith(QStringLiteral("-2146824584\r\n")));
}

}  // namespace
