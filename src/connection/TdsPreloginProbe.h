#pragma once
// Asks a server, after a failed encrypted login, whether it offers
// encryption at all: one PRELOGIN exchange, nothing else. Only used to
// explain a failure, never to decide how to connect.
#include <QByteArrayView>
#include <QString>
#include <optional>

enum class ServerEncryption { Offered, NotOffered };

// nullopt when the server could not be asked (unreachable, instance names).
std::optional<ServerEncryption> F_ProbeServerEncryption(const QString& strHost, int intPort, int intTimeoutMs);

// The ENCRYPTION option of a PRELOGIN answer (its payload); nullopt when absent.
std::optional<int> F_PreloginEncryption(QByteArrayView payload);
// The ENCRYPTION option of a whole reply packet, read within the length its
// header gives; nullopt when absent or when the packet is no PRELOGIN reply.
std::optional<int> F_PreloginReplyEncryption(QByteArrayView packet);
// How many bytes the reply starting in `received` takes: the length its
// header gives, and at least the header.
qsizetype F_PreloginReplySize(QByteArrayView received);
