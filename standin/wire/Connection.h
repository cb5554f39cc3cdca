#pragma once
// The server side of one client connection: PRELOGIN, LOGIN7, then requests
// until the client leaves. Owns the socket.
#include "engine/Engine.h"
#include "wire/Channel.h"
#include "wire/FaultPlan.h"
#include "wire/Rpc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin::wire {

class TdsReplySink;

class Connection {
public:
    // tls: the server's certificate, or nullptr when it offers no encryption.
    Connection(int fd, Engine& engine, std::string serverName = "VELVANE", SSL_CTX* tls = nullptr);
    // Serves the client until it disconnects or breaks the protocol.
    void run();
    // A pause before every reply sent, as a network link adds per round trip.
    void setLatency(int ms) { channel_.setLatency(ms); }
    // The server's faults on purpose (null: none) and this connection's number.
    void setFaults(FaultPlan* plan, uint64_t id) {
        faults_ = plan;
        id_ = id;
    }

private:
    bool handshake();
    bool login(const ClientMessage& msg);
    void refuseLogin(const Message& failure);
    void serveBatch(const ClientMessage& msg);
    // Runs a language batch and answers it; engine failures become an error.
    void runBatch(const std::string& sql);
    void serveRpc(const ClientMessage& msg);
    void serveBulkLoad(const ClientMessage& msg);
    void serveTransaction(const ClientMessage& msg);
    void serveCall(RpcCall& call, TdsReplySink& sink);
    void answerError(const Message& msg);
    void answerAttention();
    // True when a fault on purpose took the request (and maybe the connection).
    bool faultTakes(const ClientMessage& msg);
    bool armFault(const std::string& sql);

    struct Prepared {
        std::string sql;
        std::vector<std::string> names;
    };

    Channel channel_;
    Engine& engine_;
    std::string server_;
    SSL_CTX* tls_ = nullptr;
    uint32_t version_ = 0;
    std::unique_ptr<Session> session_;
    std::map<int32_t, Prepared> prepared_;
    int32_t nextHandle_ = 1;
    FaultPlan* faults_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace standin::wire
