#pragma once
// One stand-in server per test suite, reached through the real driver stack
// (unixODBC + FreeTDS). A suite starts it in SetUpTestSuite with the
// statements that make its schema; every test then checks that it runs.
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "support/StandinProcess.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QStringList>

#include <memory>

inline void ensureStandinApplication() {
    static int argc = 1;
    static char name[] = "velvane_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test program's main makes the application; this serves a program without one.
    new QCoreApplication(argc, argv);
}

class StandinSuite : public testing::Test {
protected:
    static inline const QString kDatabase = QStringLiteral("msdb");

    // Starts a fresh server and runs the statements on the session
    // connection to `database`; the first failure is kept for SetUp to show.
    static void startWith(const QStringList& schema, const StandinOptions& options = {},
                          const QString& database = kDatabase) {
        ensureStandinApplication();
        database_ = database;
        server_ = std::make_unique<StandinProcess>(options);
        setupError_.clear();
        if (!server_->isRunning()) {
            setupError_ = server_->errorText();
            return;
        }
        try {
            AdoConnection session;
            session.Open(connectString());
            for (const QString& sql : schema) {
                current_ = sql;
                session.Execute(sql);
            }
        } catch (const AdoError& e) { setupError_ = current_ + QStringLiteral("\n") + e.text(); }
    }
    static void stop() { server_.reset(); }

    static QString connectString() { return server_->connectionString(database_); }

    static std::shared_ptr<AdoConnection> openSession() {
        auto session = std::make_shared<AdoConnection>();
        session->Open(connectString());
        return session;
    }

    static std::unique_ptr<AdoRecordset> query(const QString& sql) {
        auto rs = std::make_unique<AdoRecordset>();
        rs->Open(sql, connectString());
        return rs;
    }

    void SetUp() override {
        ASSERT_TRUE(server_ && server_->isRunning() && setupError_.isEmpty()) << setupError_.toStdString();
    }

    static inline std::unique_ptr<StandinProcess> server_;
    static inline QString database_ = kDatabase;
    static inline QString setupError_;
    static inline QString current_;
};
