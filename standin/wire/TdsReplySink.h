#pragma once
// Streams one request's answer to the client as it is produced. Statement
// completions are held back one step so that each DONE knows whether more
// follows; rows go out packet by packet, and a client's cancel stops them.
#include "types/Reply.h"
#include "wire/Buffer.h"
#include "wire/Channel.h"
#include "wire/FaultPlan.h"
#include "wire/Tokens.h"

#include <optional>
#include <string>

namespace standin::wire {

class TdsReplySink : public ReplySink {
public:
    enum class Mode { Batch, Procedure };

    TdsReplySink(Channel& channel, uint32_t version, std::string serverName, Mode mode);

    void columns(const std::vector<ResultColumn>& cols) override;
    bool row(const std::vector<Value>& values) override;
    void info(const Message& msg) override;
    void error(const Message& msg) override;
    void done(bool countValid, uint64_t rowCount, bool error) override;
    void databaseChanged(const std::string& from, const std::string& to) override;
    void returnStatus(int32_t status) override;
    bool stopRequested() override;
    void flush() override;

    // Procedure mode: an output parameter to send back before DONEPROC.
    void returnValue(uint16_t ordinal, const std::string& name, const ColumnType& type, const Value& value);
    // Ends the answer of a batch (DONE) or of one RPC call (RETURNSTATUS,
    // return values, DONEPROC); last says whether another call follows.
    void finish(bool last = true);

    // Rows pass this plan first; null: no faults.
    void setFaults(FaultPlan* plan, uint64_t connection) {
        faults_ = plan;
        connection_ = connection;
    }

    bool cancelled() const { return cancelled_; }
    bool anyError() const { return anyError_; }

private:
    struct PendingDone {
        TokenType type;
        uint16_t status;
        uint64_t rowCount;
    };
    struct Output {
        uint16_t ordinal;
        std::string name;
        ColumnType type;
        Value value;
    };

    bool active();
    void flushPending();
    void pushIfFull();
    void checkAttention();

    Channel& channel_;
    uint32_t version_;
    std::string server_;
    Mode mode_;
    BufferWriter w_;
    std::vector<ResultColumn> cols_;
    std::optional<PendingDone> pending_;
    std::vector<Output> outputs_;
    int32_t returnStatus_ = 0;
    bool cancelled_ = false;
    bool anyError_ = false;
    FaultPlan* faults_ = nullptr;
    uint64_t connection_ = 0;
};

}  // namespace standin::wire
