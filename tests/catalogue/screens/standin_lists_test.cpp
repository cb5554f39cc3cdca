// Object lists against a server of their own: tables the server marks as
// shipped with it, and a server that goes away between two lists (a
// connection failure a user understands, and a list whose rows, headers and
// count agree, already while the error box is up).
#include "catalogue/CatalogueStandin.h"
#include "catalogue/screens/modDBInfo_S_Fill.h"
#include "services/modSession.h"

#include "connection/AdoConnectString.h"
#include "connection/AdoError.h"
#include "controls/DialogSeam.h"
#include "controls/clsListViewEX.h"
#include "controls/clsListViewEXView.h"

#include <QHeaderView>
#include <QListWidget>
#include <QWidget>

namespace {

// Records each box together with what the lists held at that moment.
class WatchingDialogs final : public DialogSeam {
public:
    std::function<QString()> snapshot;
    QStringList boxes;

    MsgResult message(QWidget*, const QString& text, MsgIcon, MsgButtons, MsgResult defaultButton) override {
        boxes << text + QStringLiteral(" | ") + (snapshot ? snapshot() : QString());
        return defaultButton;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString fileDialog(QWidget*, const FileDialogRequest&) override { return {}; }
    QString folderDialog(QWidget*, const QString&, const QString&) override { return {}; }
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool openTextViewer(const QString&) override { return false; }
};

TEST(TablesList, tables_the_server_marks_as_shipped_count_as_system_tables) {
    ensureStandinApplication();
    StandinProcess server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    gstrConnect = F_MakeConnectString(1, QStringLiteral("127.0.0.1,%1").arg(server.port()), QStringLiteral("master"),
                                      QStringLiteral("sa"), server.password());
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);
    gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.dtproperties (id int NOT NULL)"));
    gcnDB->Execute(QStringLiteral("CREATE TABLE dbo.USERS (id int NOT NULL)"));
    gcnDB->Execute(QStringLiteral("UPDATE sysobjects SET status = -1073741823 WHERE name = 'dtproperties'"));
    QListWidget box;
    S_AddTables(&box, true, QStringLiteral("*"), false);
    QStringList user;
    for (int i = 0; i < box.count(); ++i) user << box.item(i)->text();
    S_AddTables(&box, true, QStringLiteral("*"), true);
    QStringList all;
    for (int i = 0; i < box.count(); ++i) all << box.item(i)->text();
    gcnDB.reset();
    EXPECT_TRUE(user.contains(QStringLiteral("dbo.USERS")));
    EXPECT_FALSE(user.contains(QStringLiteral("dbo.dtproperties")));
    EXPECT_TRUE(all.contains(QStringLiteral("dbo.dtproperties")));
    EXPECT_TRUE(all.contains(QStringLiteral("dbo.sysobjects")));
}

TEST(LostServer, every_list_says_the_connection_is_gone_and_stays_consistent) {
    ensureStandinApplication();
    StandinProcess server;
    ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
    const QString where = QStringLiteral("127.0.0.1,%1").arg(server.port());
    gstrConnect = F_MakeConnectString(1, where, QStringLiteral("master"), QStringLiteral("sa"), server.password());
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);

    QWidget host;
    host.resize(600, 300);
    clsListViewEX lv;
    lv.TargetPictureBox(&host);
    lv.Create();
    QListWidget box;
    auto* watching = new WatchingDialogs();
    setDialogs(std::unique_ptr<DialogSeam>(watching));
    // Restores the Qt dialogs (and frees watching) before the lists go.
    const std::shared_ptr<void> restore(nullptr, [](void*) { setDialogs(nullptr); });
    watching->snapshot = [&] {
        // A view that does not paint keeps showing the previous kind behind the box.
        const auto* model = lv.view()->model();
        return QStringLiteral("%1%2 rows, %3 lines, header %4")
            .arg(lv.view()->updatesEnabled() ? QString() : QStringLiteral("frozen, "))
            .arg(lv.view()->verticalHeader()->count())
            .arg(box.count())
            .arg(model->headerData(0, Qt::Horizontal).toString());
    };

    S_DispTables(lv, QStringLiteral("*"), true);
    S_AddTables(&box, true, QStringLiteral("*"), true);
    ASSERT_GT(lv.ListItemsCount(), 0);
    ASSERT_GT(box.count(), 0);
    ASSERT_TRUE(watching->boxes.isEmpty()) << watching->boxes.join(u'\n').toStdString();

    const int intBoxLines = box.count();
    server.stop();
    // The session's own link broke; the lists that open a new connection
    // cannot reach the server at all.
    S_DispViews(lv, QStringLiteral("*"), true);
    S_AddIndexes(&box, QStringLiteral("*"), true);
    const QStringList boxes = watching->boxes;
    gcnDB.reset();

    ASSERT_EQ(boxes.size(), 2);
    const QString lost = QString::number(AdoErrorNumber::ConnectionFailed) + QStringLiteral("\r\nサーバー「") + where +
                         QStringLiteral("」との接続が切断されました。");
    const QString unreachable = QString::number(AdoErrorNumber::ConnectionFailed) + QStringLiteral("\r\nサーバー「") +
                                where + QStringLiteral("」に接続できません。");
    EXPECT_TRUE(boxes[0].startsWith(lost)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(" | 0 rows, %1 lines, header ビュー名").arg(intBoxLines)))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith(unreachable)) << boxes[1].toStdString();
    EXPECT_TRUE(boxes[1].endsWith(QStringLiteral(" | 0 rows, 0 lines, header ビュー名"))) << boxes[1].toStdString();
    EXPECT_EQ(lv.ListItemsCount(), 0);
    EXPECT_EQ(box.count(), 0);
}

}  // namespace
