#pragma once
// Asks a server, after a failed encrypted login, whether it offers
// encryption at all: one PRELOGIN exchange, nothing else. Only used to
// explain a failure, never to decide how to connect.
#include <QString>
#include <optional>

enum class ServerEncryption { Offered, NotOffered };

// nullopt when the server could not be asked (unreachable, instance names).
std::optional<ServerEncryption> F_ProbeServerEncryption(const QString& strHost, int intPort, int intTimeoutMs);

// The ENCRYPTION option of a PRELOGIN answer (its payload); nullopt when absent.
std::optional<int> F_PreloginEncryption(const QByteArray& payload);
