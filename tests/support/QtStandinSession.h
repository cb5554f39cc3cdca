#pragma once
// A Qt Test class's session: a fresh stand-in opened the way a login leaves
// the program (gstrConnect, gcnDB, owner dbo, server.database), with the
// program folder, the trace folder and the trace in a temporary folder.
//   initTestCase:    QVERIFY2(session.start(), qPrintable(session.errorText()));
//   cleanupTestCase: session.end();
#include "basics/modCommon.h"
#include "connection/AdoConnection.h"
#include "services/modSession.h"
#include "support/StandinProcess.h"

#include <QTemporaryDir>

#include <memory>

class QtStandinSession {
public:
    bool start(const QString& database = QStringLiteral("msdb")) {
        server_ = std::make_unique<StandinProcess>();
        if (!server_->isRunning()) return false;
        gstrTitle = kProductTitle;
        gstrAppPath = program_.path() + QLatin1Char('/');
        gstrPathC = gstrAppPath;
        gstrServerDB = QStringLiteral("SV01.") + database;
        gstrDBName = database;
        gstrDefaultOwner = QStringLiteral("dbo");
        gstrConnect = server_->connectionString(database);
        gcnDB = std::make_shared<AdoConnection>();
        gcnDB->Open(gstrConnect);
        gblnTrace = true;
        return true;
    }
    void end() { gcnDB.reset(); }

    QString errorText() const { return server_ ? server_->errorText() : QString(); }
    StandinProcess& server() { return *server_; }
    // The program folder (gstrAppPath without its closing slash).
    QString programPath() const { return program_.path(); }

private:
    std::unique_ptr<StandinProcess> server_;
    QTemporaryDir program_;
};
