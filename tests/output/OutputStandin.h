#pragma once
// The output tests' server: the demo database (型見本 among it) and the
// fixture tables below, opened as the session (gstrConnect, gcnDB, dbo).
#include "basics/Cp932.h"
#include "basics/modCommon.h"
#include "catalogue/modDBInfo_S_Table.h"
#include "services/modSession.h"
#include "support/StandinFixture.h"

#include <QFile>
#include <QTemporaryDir>

class OutputSuite : public testing::Test {
protected:
    static void startOutputServer(const QStringList& schema) {
        ensureStandinApplication();
        StandinOptions options;
        options.seedDemo = true;
        server_ = std::make_unique<StandinProcess>(options);
        error_.clear();
        if (!server_->isRunning()) {
            error_ = server_->errorText();
            return;
        }
        try {
            AdoConnection session;
            session.Open(connect());
            for (const QString& sql : schema) {
                current_ = sql;
                session.Execute(sql);
            }
        } catch (const AdoError& e) { error_ = current_ + QStringLiteral("\n") + e.text(); }
    }
    static void TearDownTestSuite() { server_.reset(); }
    static QString connect() { return server_->connectionString(QStringLiteral("demo")); }

    void SetUp() override {
        ASSERT_TRUE(server_ && server_->isRunning() && error_.isEmpty()) << error_.toStdString();
        ASSERT_TRUE(dir_.isValid());
        gstrConnect = connect();
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        gstrDefaultOwner = QStringLiteral("dbo");
        gblnNoMsg = false;
    }
    void TearDown() override { gcnDB.reset(); }

    QString path(const QString& name) const { return dir_.filePath(name); }
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString textOf(const QString& file) { return fromCp932(bytesOf(file)); }
    static void readModel(const QString& table, bool isTable = true) {
        gblnIsTable = isTable;
        S_ReadTableInfo(table);
    }

    QTemporaryDir dir_;
    static inline std::unique_ptr<StandinProcess> server_;
    static inline QString error_;
    static inline QString current_;
};
