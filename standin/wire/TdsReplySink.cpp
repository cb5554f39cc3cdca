/*
 * Writes one request's reply tokens into a buffer and hands it to the channel a packet's worth at
 * a time. A call to done() only parks its DONE in pending_. The next token written first sends
 * that DONE with the MORE bit, and finish() sends the last one with its own status (batch), or
 * follows it with RETURNSTATUS, output values and DONEPROC (procedure). Once a cancel is seen, or
 * the channel breaks or closes, every writer returns early, and finish() answers a cancel with an
 * attention DONE. finish() also resets the per-call state, so one sink can answer several RPC
 * calls in a row.
 */
#include "wire/TdsReplySink.h"

namespace standin::wire {

TdsReplySink::TdsReplySink(Channel& channel, uint32_t version, std::string serverName, Mode mode)
    : channel_(channel), version_(version), server_(std::move(serverName)), mode_(mode) {}

// A client that went away (or a server that is stopping) ends the request as a
// cancel does: nobody is left to read the rest.
bool TdsReplySink::active() { return !cancelled_ && !channel_.broken() && !channel_.closed(); }

// Something is about to follow this DONE, so MORE is added to its status. The row count stays as
// done() recorded it, which is 0 when the count was not valid.
void TdsReplySink::flushPending() {
    if (!pending_) return;
    writeDone(w_, pending_->type, uint16_t(pending_->status | done::kMore), 0, pending_->rowCount, version_);
    pending_.reset();
}

// A cancel is sticky: nothing in this class clears cancelled_ once it is set.
void TdsReplySink::checkAttention() {
    if (!cancelled_ && channel_.attentionPending()) cancelled_ = true;
}

// Lets a long-running producer poll for a cancel between rows, not only at packet hand-offs.
bool TdsReplySink::stopRequested() {
    checkAttention();
    return !active();
}

void TdsReplySink::flush() {
    if (!active()) return;
    // The statement's DONE goes out too, marked as one more follows; the
    // batch's final DONE then comes on its own.
    flushPending();
    channel_.append(w_.data());
    w_.clear();
    // The message stays open, since only finish() calls endMessage.
    channel_.sendPartial();
}

// Attention is checked only when a packet's worth is handed over. A cancel is therefore seen per
// packet rather than per row.
void TdsReplySink::pushIfFull() {
    if (w_.size() < channel_.packetSize()) return;
    channel_.append(w_.data());
    w_.clear();
    checkAttention();
}

void TdsReplySink::columns(const std::vector<ResultColumn>& cols) {
    if (!active()) return;
    flushPending();
    cols_ = cols;
    if (!cols.empty()) writeColMetadata(w_, cols, version_);
    pushIfFull();
}

// A false result tells the producer to stop. With no column metadata the row is dropped, but
// production continues.
bool TdsReplySink::row(const std::vector<Value>& values) {
    if (!active()) return false;
    if (cols_.empty()) return true;
    // When the fault plan drops the connection, what is already encoded goes out first, then the
    // channel is abandoned.
    if (faults_ && faults_->dropBeforeRow(connection_)) {
        channel_.append(w_.data());
        w_.clear();
        channel_.abandon();
        return false;
    }
    writeRow(w_, cols_, values);
    pushIfFull();
    // This catches a cancel that pushIfFull just found, so the producer stops at once.
    return active();
}

void TdsReplySink::info(const Message& msg) {
    if (!active()) return;
    flushPending();
    writeInfo(w_, msg, server_, version_);
    pushIfFull();
}

// anyError_ later sets the ERROR bit of this call's DONEPROC.
void TdsReplySink::error(const Message& msg) {
    if (!active()) return;
    flushPending();
    anyError_ = true;
    writeError(w_, msg, server_, version_);
    pushIfFull();
}

// Example: done(true, 3, false) in Batch mode parks {Done, kCount, 3}. If another token follows,
// it goes out with status kCount|kMore and count 3. Clearing cols_ makes any rows before the next
// columns() call be dropped.
void TdsReplySink::done(bool countValid, uint64_t rowCount, bool error) {
    if (!active()) return;
    flushPending();
    anyError_ = anyError_ || error;
    uint16_t status = 0;
    if (countValid) status |= done::kCount;
    if (error) status |= done::kError;
    pending_ =
        PendingDone{mode_ == Mode::Batch ? TokenType::Done : TokenType::DoneInProc, status, countValid ? rowCount : 0};
    cols_.clear();
}

// An ENVCHANGE is followed by informational message 5701. Note that writeEnvDatabase takes the new
// name before the old one. There is no pushIfFull here, so these bytes wait for the next hand-off.
void TdsReplySink::databaseChanged(const std::string& from, const std::string& to) {
    if (!active()) return;
    flushPending();
    writeEnvDatabase(w_, to, from);
    writeInfo(w_, Message{5701, 1, 0, "Changed database context to '" + to + "'.", "", 1}, server_, version_);
}

// In Procedure mode the status is kept, even when inactive, for finish() to send before the output
// values.
void TdsReplySink::returnStatus(int32_t status) {
    if (mode_ == Mode::Procedure) {
        returnStatus_ = status;
        return;
    }
    if (!active()) return;
    flushPending();
    writeReturnStatus(w_, status);
}

// Output values are only ever written by finish() in Procedure mode. Batch mode clears them
// unsent.
void TdsReplySink::returnValue(uint16_t ordinal, const std::string& name, const ColumnType& type, const Value& value) {
    outputs_.push_back({ordinal, name, type, value});
}

// Over a broken channel nothing is written. After a cancel, a parked DONE goes out with MORE, then
// a DONE with the attention bit, and the message ends even when last is false.
void TdsReplySink::finish(bool last) {
    if (channel_.broken()) return;
    if (!cancelled_) checkAttention();
    if (cancelled_) {
        flushPending();
        writeDone(w_, TokenType::Done, done::kAttention, 0, 0, version_);
    } else if (mode_ == Mode::Batch) {
        // In a batch the parked DONE becomes the final one, so MORE is not added. Without one, an
        // empty DONE is sent.
        if (pending_)
            writeDone(w_, pending_->type, pending_->status, 0, pending_->rowCount, version_);
        else
            writeDone(w_, TokenType::Done, 0, 0, 0, version_);
        pending_.reset();
    } else {
        flushPending();
        writeReturnStatus(w_, returnStatus_);
        for (const auto& o : outputs_) writeReturnValue(w_, o.ordinal, o.name, o.type, o.value, version_);
        uint16_t status = last ? done::kFinal : done::kMore;
        if (anyError_) status |= done::kError;
        writeDone(w_, TokenType::DoneProc, status, 0, 0, version_);
    }
    outputs_.clear();
    returnStatus_ = 0;
    anyError_ = false;
    // When more calls follow, the buffered tokens stay in w_ and open the next call's reply.
    if (last || cancelled_) {
        channel_.append(w_.data());
        w_.clear();
        channel_.endMessage();
    }
}

}  // namespace standin::wire
