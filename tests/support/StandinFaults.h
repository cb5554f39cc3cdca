#pragma once
// Arms a fault on purpose on a stand-in started with StandinOptions::faults:
// "drop-after-rows=N", "drop-after-statements=N", "refuse-after-statements=N",
// "refuse-logins" or "none". It goes over a connection of its own, which the
// fault leaves alone; the description of the server's refusal, or empty.
#include "connection/AdoConnection.h"
#include "connection/AdoError.h"
#include "support/StandinProcess.h"

inline QString armStandinFault(const StandinProcess& server, const QString& fault) {
    try {
        AdoConnection control;
        control.Open(server.connectionString());
        control.Execute(QStringLiteral("VELVANE FAULT ") + fault);
    } catch (const AdoError& e) { return e.text(); }
    return {};
}
