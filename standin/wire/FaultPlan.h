#pragma once
// Faults a test asks for, so that a server going away or refusing half-way
// can be shown without timing luck. Exists only with --fault on the command
// line: the demo never has one.
//
//   drop-after-rows=N        the connection that would send row N+1 sends the
//                            N rows before it and then closes its socket
//   drop-after-statements=N  the connection that receives request N+1 closes
//                            its socket without answering it
//   refuse-after-statements=N  request N+1 and later ones are answered with an
//                            error and do nothing
//   refuse-logins            the next login is refused (once, so that the
//                            client that armed it can log in to clear others)
//   control                  none now; a client arms one later with the batch
//                            "VELVANE FAULT <fault>" ("VELVANE FAULT none" clears)
//
// Rows and requests are counted over every connection but the one that armed
// the fault. A drop happens once and then clears, so that a client can
// reconnect; a refusal lasts until cleared.
#include <cstdint>
#include <mutex>
#include <string>

namespace standin::wire {

struct Fault {
    enum class Kind { None, DropAfterRows, DropAfterStatements, RefuseAfterStatements, RefuseLogins };
    Kind kind = Kind::None;
    uint64_t count = 0;
};

// False with error set when the text names no fault.
bool parseFault(const std::string& text, Fault& fault, std::string& error);

class FaultPlan {
public:
    static constexpr uint64_t kNoConnection = 0;

    // armedBy: the connection whose own work is not counted.
    void arm(const Fault& fault, uint64_t armedBy = kNoConnection);
    // Each true at most as the fault says; the caller then does the fault.
    bool dropBeforeRow(uint64_t connection);
    bool dropBeforeStatement(uint64_t connection);
    bool refuseStatement(uint64_t connection);
    bool refuseLogin();

    void allowControl() { control_ = true; }
    bool controlAllowed() const { return control_; }

private:
    bool counts(uint64_t connection) const { return fault_.kind != Fault::Kind::None && connection != armedBy_; }
    bool passLimit(Fault::Kind kind, uint64_t connection);

    std::mutex mutex_;
    Fault fault_;
    uint64_t armedBy_ = kNoConnection;
    uint64_t seen_ = 0;
    bool control_ = false;
};

// The batch text that arms a fault, "VELVANE FAULT <fault>"; the fault text
// when sql is one, else empty.
std::string faultControlText(const std::string& sql);

}  // namespace standin::wire
