/*
 * Accepts loopback TCP clients and gives each its own thread running a Connection. run polls the
 * listening socket and a stop descriptor. startWorker records each new socket in openSockets_ and
 * a Worker in workers_, under mutex_. When its Connection returns, the thread drops its socket
 * entry and sets finished. reapFinished joins finished threads on each poll round. stopAll shuts
 * down every open socket so blocked connections return, then joins all threads.
 */
#include "wire/Server.h"

#include "wire/Connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace standin::wire {

namespace {
// Beyond this many clients a new connection is closed at once.
constexpr size_t kMaxClients = 64;
}  // namespace

// Only these two exact strings count as loopback.
bool isLoopbackHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

Server::Server(Engine& engine, SSL_CTX* tls) : engine_(engine), tls_(tls) {}

Server::~Server() {
    stopAll();
    // The descriptor is still open here only if run never closed it.
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool Server::listen(const std::string& host, uint16_t port, std::string& error) {
    if (!isLoopbackHost(host)) {
        error = "refusing to listen on " + host + ": only 127.0.0.1 is allowed";
        return false;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // The socket binds to the loopback address whichever accepted name host was.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 || ::listen(listenFd_, 16) < 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // Reads the bound port back, so port 0 reports the one the kernel chose.
    port_ = ntohs(addr.sin_port);
    return true;
}

void Server::run(int stopFd) {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // The one-second timeout reaps finished workers even when no client arrives. EINTR just
        // goes round again.
        const int n = ::poll(fds, 2, 1000);
        if (n < 0 && errno != EINTR) break;
        reapFinished();
        // The stop request is checked after reaping and before accepting, so no new client starts
        // once stop is signalled.
        if (fds[1].revents) break;
        if (n > 0 && (fds[0].revents & POLLIN)) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            startWorker(fd);
        }
    }
    ::close(listenFd_);
    listenFd_ = -1;
    stopAll();
}

void Server::startWorker(int fd) {
    std::lock_guard lock(mutex_);
    // The limit counts open sockets, and a client over it is closed without a reply.
    if (openSockets_.size() >= kMaxClients) {
        ::close(fd);
        return;
    }
    const uint64_t id = nextId_++;
    openSockets_[id] = fd;
    // A std::list keeps the Worker reference captured below valid while other workers are added or
    // erased.
    Worker& worker = workers_.emplace_back();
    worker.thread = std::thread([this, fd, id, &worker] {
        {
            Connection connection(fd, engine_, "VELVANE", tls_);
            connection.setLatency(latencyMs_);
            // Each connection gets the fault plan held at accept time and its own id.
            connection.setFaults(faults_.get(), id);
            connection.run();
            // Forget the socket before the connection closes it, so that a
            // stop never touches a descriptor number that was reused.
            std::lock_guard inner(mutex_);
            openSockets_.erase(id);
        }
        // finished is set only after the Connection is destroyed and the lock released, so
        // reapFinished joins a thread that is already ending.
        worker.finished = true;
    });
}

void Server::enableFaults(const Fault& fault, bool control) {
    // Replaces any earlier plan.
    faults_ = std::make_unique<FaultPlan>();
    faults_->arm(fault);
    if (control) faults_->allowControl();
}

void Server::reapFinished() {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void Server::stopAll() {
    {
        std::lock_guard lock(mutex_);
        // shutdown, not close, so the Connection still owns and closes its descriptor, while
        // blocked reads and writes wake up.
        for (const auto& [id, fd] : openSockets_) ::shutdown(fd, SHUT_RDWR);
    }
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        // Threads are moved out under the lock and joined without it, because an ending worker
        // needs mutex_ to erase its socket entry.
        workers.splice(workers.end(), workers_);
    }
    for (auto& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

}  // namespace standin::wire
