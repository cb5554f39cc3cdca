#pragma once
// A Qt Test class's session: a fresh stand-in opened the way a login leaves
// the program (gstrConnect, gcnDB, owner dbo, server.database), with the
// program folder, the trace folder and the trace in a temporary folder.
//   initTestCase:    QVERIFY2(session.start(), qPrintable(session.errorText()));
//   cleanupTestCase: session.end();
// A test that wants a session of its own calls open() and end() around it.
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "services/modSession.h"
#include "support/StandinProcess.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QtStandinSession {
public:
    // options: a seeded demo database or another compatibility level.
    bool start(const QString& database = QStringLiteral("msdb"), const StandinOptions& options = {}) {
        server_ = std::make_unique<StandinProcess>(options);
        if (!server_->isRunning()) return false;
        database_ = database;
        open();
        gblnTrace = true;
        return true;
    }
    // Opens the session again on the running server, as a fresh login leaves
    // the program (the trace switch stays as it is).
    void open() {
        gstrTitle = kProductTitle;
        gstrAppPath = program_.path() + QLatin1Char('/');
        gstrPathC = gstrAppPath;
        gstrServerDB = QStringLiteral("SV01.") + database_;
        gstrDBName = database_;
        gstrDefaultOwner = QStringLiteral("dbo");
        gstrConnect = server_->connectionString(database_);
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
    }
    // Runs statements (a test's schema) on the session.
    void run(const QStringList& statements) {
        for (const QString& sql : statements) gcnDB->Execute(sql);
    }
    void end() { gcnDB.reset(); }

    QString errorText() const { return server_ ? server_->errorText() : QString(); }
    StandinProcess& server() { return *server_; }
    // The program folder (gstrAppPath without its closing slash).
    QString programPath() const { return program_.path(); }

private:
    std::unique_ptr<StandinProcess> server_;
    QString database_;
    QTemporaryDir program_;
};
