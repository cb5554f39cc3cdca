#pragma once
// The listening socket on loopback and one thread per client connection.
#include "engine/Engine.h"
#include "wire/FaultPlan.h"
#include "wire/Tls.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace standin::wire {

class Server {
public:
    // tls: offered to every client when given.
    explicit Server(Engine& engine, SSL_CTX* tls = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Only loopback addresses are accepted; port 0 picks a free port.
    bool listen(const std::string& host, uint16_t port, std::string& error);
    uint16_t port() const { return port_; }
    // A pause before every reply of every connection (0: none).
    void setLatency(int ms) { latencyMs_ = ms; }
    // Fails on purpose as the fault says; control lets a client arm faults.
    void enableFaults(const Fault& fault, bool control);
    // Accepts clients until stopFd becomes readable, then drops every
    // connection and waits for their threads.
    void run(int stopFd);

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void startWorker(int fd);
    void reapFinished();
    void stopAll();

    Engine& engine_;
    SSL_CTX* tls_ = nullptr;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::map<uint64_t, int> openSockets_;
    std::list<Worker> workers_;
    uint64_t nextId_ = 1;
    int latencyMs_ = 0;
    std::unique_ptr<FaultPlan> faults_;
};

bool isLoopbackHost(const std::string& host);

}  // namespace standin::wire
