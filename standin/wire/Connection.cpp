/*
 * Serves one client connection from first byte to last. run() calls handshake(), which answers an
 * optional PRELOGIN, may start TLS, and then passes LOGIN7 to login(). After that, run() sends
 * each whole message to a serve method chosen by its packet type. Each serve method parses the
 * payload and either writes tokens straight into the Channel through a BufferWriter or gives the
 * work to the Session through a TdsReplySink. The FaultPlan, when set, sees every batch, RPC and
 * transaction request before it is served. Prepared statements live only in this connection's
 * prepared_ map, under handles taken from nextHandle_.
 */
#include "wire/Connection.h"

#include "wire/Buffer.h"
#include "wire/BulkLoad.h"
#include "wire/Login7.h"
#include "wire/Prelogin.h"
#include "wire/TdsReplySink.h"
#include "wire/TdsVersion.h"
#include "wire/Tokens.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace standin::wire {

namespace {

// The reply to a request payload that fails to parse, to a transaction request of an unknown kind,
// and to any packet type run() does not serve.
Message protocolErrorMessage() {
    return Message{4002, 1, 16, "The incoming tabular data stream (TDS) protocol stream is incorrect.", "", 1};
}

// A bulk-load row whose declared lengths run past the end of the message.
Message bulkRowCutShortMessage() {
    // Used only when parseBulkLoad throws BulkRowCutShort; serveBulkLoad catches that before the
    // general ProtocolError, so a short row gets this message instead of the general protocol
    // error.
    return Message{4804,
                   1,
                   17,
                   "While reading current row from host, a premature end-of-message was encountered--an incoming data "
                   "stream was interrupted when the server expected to see more data. The host program may have "
                   "terminated. Ensure that you are using a supported client application programming interface (API).",
                   "",
                   1};
}

// Turns an exception escaping the engine into an error reply, so one failing request is answered
// instead of ending the connection.
Message internalErrorMessage(const char* what) {
    return Message{50000, 1, 16, std::string("Internal error: ") + what, "", 1};
}

// The cast through unsigned char keeps std::tolower defined for bytes above 127; serveCall uses
// this so procedure names match whatever their case.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Procedure ids the client may use instead of names.
std::string procName(uint16_t id) {
    // Indexed by the id the client sends. Slot 0 is empty, but serveCall uses a name instead when
    // the id is 0. For example, id 10 gives sp_executesql. Any id past the table becomes
    // sp_unknown, which then goes to executeProcedure like any other name.
    static const char* names[] = {"",
                                  "sp_cursor",
                                  "sp_cursoropen",
                                  "sp_cursorprepare",
                                  "sp_cursorexecute",
                                  "sp_cursorprepexec",
                                  "sp_cursorunprepare",
                                  "sp_cursorfetch",
                                  "sp_cursoroption",
                                  "sp_cursorclose",
                                  "sp_executesql",
                                  "sp_prepare",
                                  "sp_execute",
                                  "sp_prepexec",
                                  "sp_prepexecrpc",
                                  "sp_unprepare"};
    return id < std::size(names) ? names[id] : "sp_unknown";
}

// Moves the value out of the RpcParam, so each RpcParam can be turned into a Param only once.
Param toParam(RpcParam& p, std::string name) { return Param{std::move(name), p.type, std::move(p.value), p.output}; }

// Values after the statement parts, named from the declaration when the
// client sent them positionally.
std::vector<Param> valueParams(std::vector<RpcParam>& params, size_t first, const std::vector<std::string>& names) {
    std::vector<Param> out;
    for (size_t i = first; i < params.size(); ++i) {
        std::string name = params[i].name;
        // A value the client left unnamed takes the declared name at the same position. For
        // example, with first=2 and two unnamed values, they become names[0] and names[1]. Values
        // past the end of names stay unnamed.
        if (name.empty() && i - first < names.size()) name = names[i - first];
        out.push_back(toParam(params[i], std::move(name)));
    }
    return out;
}

std::string textParam(const std::vector<RpcParam>& params, size_t i) {
    // A missing parameter or a non-string value gives an empty string, so an absent statement
    // reaches the engine as empty text.
    if (i >= params.size()) return {};
    if (const auto* s = std::get_if<std::string>(&params[i].value.v)) return *s;
    return {};
}

int32_t intParam(const std::vector<RpcParam>& params, size_t i) {
    // A missing parameter or a non-integer value gives 0; an int64 value is narrowed to int32.
    if (i >= params.size()) return 0;
    if (const auto* n = std::get_if<int64_t>(&params[i].value.v)) return int32_t(*n);
    return 0;
}

Message missingParam(const std::string& proc, const char* param) {
    return Message{
        201,  4, 16, "Procedure or function '" + proc + "' expects parameter '" + param + "', which was not supplied.",
        proc, 1};
}

}  // namespace

Connection::Connection(int fd, Engine& engine, std::string serverName, SSL_CTX* tls)
    : channel_(fd), engine_(engine), server_(std::move(serverName)), tls_(tls) {}

// Requests are served only after a successful handshake. The loop ends when receive reports Closed
// or Malformed, or when the channel is broken by an abandon or a failed send. An exception from
// any request ends only this connection.
void Connection::run() {
    try {
        if (!handshake()) return;
        ClientMessage msg;
        while (!channel_.broken() && channel_.receive(msg) == Channel::Receive::Message) {
            // Fault injection runs before dispatch; a request it takes is neither served nor
            // answered here.
            if (faultTakes(msg)) continue;
            switch (PacketType(msg.type)) {
                case PacketType::SqlBatch:
                    serveBatch(msg);
                    break;
                case PacketType::Rpc:
                    serveRpc(msg);
                    break;
                case PacketType::Attention:
                    // An attention that arrives between requests is answered with a DONE that
                    // carries the attention flag.
                    answerAttention();
                    break;
                case PacketType::BulkLoad:
                    serveBulkLoad(msg);
                    break;
                case PacketType::TransactionManager:
                    serveTransaction(msg);
                    break;
                default:
                    answerError(protocolErrorMessage());
                    break;
            }
        }
    } catch (const std::exception&) {
        // A connection must never take the server down; dropping it is enough.
    }
}

// PRELOGIN is optional: a client that starts with LOGIN7 logs in without encryption. The PRELOGIN
// response goes out in plain bytes, and the TLS handshake starts only after that. With Off, TLS
// stays on just long enough to read the LOGIN7 message.
bool Connection::handshake() {
    ClientMessage msg;
    if (channel_.receive(msg) != Channel::Receive::Message) return false;
    Encryption encryption = Encryption::NotSupported;
    if (msg.type == uint8_t(PacketType::PreLogin)) {
        try {
            encryption = answerEncryption(parsePrelogin(msg.payload).encryption, tls_ != nullptr);
        } catch (const ProtocolError&) { return false; }
        // Without a certificate the answer is "not supported": a client that
        // insists on encryption ends the connection itself.
        channel_.append(preloginResponse(encryption));
        channel_.endMessage();
        if (encryption != Encryption::NotSupported && !channel_.startTls(tls_)) return false;
        if (channel_.receive(msg) != Channel::Receive::Message) return false;
    }
    if (msg.type != uint8_t(PacketType::Login7)) return false;
    // OFF: only the login packet travelled encrypted.
    if (encryption == Encryption::Off) channel_.stopTls();
    return login(msg);
}

bool Connection::login(const ClientMessage& msg) {
    Login7 request;
    try {
        request = parseLogin7(msg.payload);
    } catch (const ProtocolError&) { return false; }
    // Version 0 means no supported version. version_ is then set to kTds71 only so the refusal
    // tokens can be encoded.
    version_ = negotiateTdsVersion(request.tdsVersion);
    if (version_ == 0) {
        version_ = kTds71;
        refuseLogin(Message{18456, 1, 14, "Login failed for user '" + request.userName + "'.", "", 1});
        return false;
    }
    // The checks run in this order: TDS version, integrated security (always refused), a fault
    // refusal, then the engine's own check. A failure from the engine with number 0 is replaced by
    // the generic 18456 message.
    if (request.integratedSecurity) {
        refuseLogin(Message{18452, 1, 14,
                            "Login failed. The login is from an untrusted domain and cannot be used with "
                            "Windows authentication.",
                            "", 1});
        return false;
    }
    if (faults_ && faults_->refuseLogin()) {
        refuseLogin(Message{18456, 1, 14, "Login failed for user '" + request.userName + "'.", "", 1});
        return false;
    }
    Message failure;
    session_ = engine_.login(request.userName, request.password, request.database, failure);
    if (!session_) {
        if (failure.number == 0)
            failure = Message{18456, 1, 14, "Login failed for user '" + request.userName + "'.", "", 1};
        refuseLogin(failure);
        return false;
    }
    // A packet size of 0 means the client asked for the default; any other value is clamped to the
    // supported range.
    const uint32_t packetSize = request.packetSize == 0
                                    ? uint32_t(kDefaultPacketSize)
                                    : std::clamp<uint32_t>(request.packetSize, kMinPacketSize, kMaxPacketSize);
    const std::string db = session_->database();
    BufferWriter w;
    writeEnvDatabase(w, db, "master");
    writeInfo(w, Message{5701, 2, 0, "Changed database context to '" + db + "'.", "", 1}, server_, version_);
    writeEnvCollation(w, kJapaneseCiAs);
    writeEnvLanguage(w, "us_english", "");
    writeInfo(w, Message{5703, 1, 0, "Changed language setting to us_english.", "", 1}, server_, version_);
    writeLoginAck(w, version_);
    writeEnvPacketSize(w, packetSize, packetSize);
    writeDone(w, TokenType::Done, done::kFinal, 0, 0, version_);
    channel_.append(w.data());
    channel_.endMessage();
    // The new packet size takes effect only after the login reply, so that reply goes out in
    // packets of the size used before login.
    channel_.setPacketSize(packetSize);
    return !channel_.broken();
}

// Sends an error token followed by a DONE with the error flag, as one complete message.
void Connection::refuseLogin(const Message& failure) {
    BufferWriter w;
    writeError(w, failure, server_, version_);
    writeDone(w, TokenType::Done, done::kError, 0, 0, version_);
    channel_.append(w.data());
    channel_.endMessage();
}

void Connection::answerError(const Message& msg) {
    BufferWriter w;
    writeError(w, msg, server_, version_);
    writeDone(w, TokenType::Done, done::kError, 0, 0, version_);
    channel_.append(w.data());
    channel_.endMessage();
}

void Connection::answerAttention() {
    BufferWriter w;
    writeDone(w, TokenType::Done, done::kAttention, 0, 0, version_);
    channel_.append(w.data());
    channel_.endMessage();
}

// Only SQL batch, RPC and transaction manager requests can be taken; bulk loads and attentions
// never are. A control batch is checked first, and only when the plan allows control. A batch that
// fails to parse here returns false, so serveBatch reports the protocol error. A drop abandons the
// socket with no reply, and run() then sees the channel broken.
bool Connection::faultTakes(const ClientMessage& msg) {
    if (!faults_) return false;
    const auto type = PacketType(msg.type);
    if (type != PacketType::SqlBatch && type != PacketType::Rpc && type != PacketType::TransactionManager) return false;
    if (type == PacketType::SqlBatch && faults_->controlAllowed()) {
        std::string sql;
        try {
            sql = parseSqlBatch(msg.payload, version_);
        } catch (const ProtocolError&) { return false; }
        if (armFault(sql)) return true;
    }
    if (faults_->dropBeforeStatement(id_)) {
        channel_.abandon();
        return true;
    }
    if (faults_->refuseStatement(id_)) {
        answerError(Message{50000, 1, 16, "The stand-in refuses this request (a fault on purpose).", "", 1});
        return true;
    }
    return false;
}

// Returns false when the batch is not a control batch, so it runs as ordinary SQL. Fault text that
// does not parse is still taken and answered with the parser's error. The fault is armed with this
// connection's id, so its own requests are never counted.
bool Connection::armFault(const std::string& sql) {
    const std::string text = faultControlText(sql);
    if (text.empty()) return false;
    Fault fault;
    std::string error;
    if (!parseFault(text, fault, error)) {
        answerError(Message{50000, 1, 16, error, "", 1});
        return true;
    }
    faults_->arm(fault, id_);
    BufferWriter w;
    writeDone(w, TokenType::Done, done::kFinal, 0, 0, version_);
    channel_.append(w.data());
    channel_.endMessage();
    return true;
}

// The sink gets the fault plan so that a row-count drop can cut a result set part-way. After an
// engine exception the sink closes the request with an error DONE, and finish() then sends the
// reply.
void Connection::runBatch(const std::string& sql) {
    TdsReplySink sink(channel_, version_, server_, TdsReplySink::Mode::Batch);
    sink.setFaults(faults_, id_);
    try {
        session_->executeBatch(sql, sink);
    } catch (const std::exception& e) {
        sink.error(internalErrorMessage(e.what()));
        sink.done(false, 0, true);
    }
    sink.finish();
}

void Connection::serveBatch(const ClientMessage& msg) {
    std::string sql;
    try {
        sql = parseSqlBatch(msg.payload, version_);
    } catch (const ProtocolError&) {
        answerError(protocolErrorMessage());
        return;
    }
    runBatch(sql);
}

// All calls in one RPC message share one sink. finish is told whether each call is the last one.
// After a cancellation the remaining calls are not run.
void Connection::serveRpc(const ClientMessage& msg) {
    std::vector<RpcCall> calls;
    try {
        calls = parseRpc(msg.payload, version_);
    } catch (const ProtocolError&) {
        answerError(protocolErrorMessage());
        return;
    }
    TdsReplySink sink(channel_, version_, server_, TdsReplySink::Mode::Procedure);
    sink.setFaults(faults_, id_);
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            serveCall(calls[i], sink);
        } catch (const std::exception& e) {
            sink.error(internalErrorMessage(e.what()));
            sink.done(false, 0, true);
        }
        sink.finish(i + 1 == calls.size());
        if (sink.cancelled()) break;
    }
}

// Parameter layout by procedure. sp_executesql: statement, declarations, then values. sp_prepare
// and sp_prepexec: handle, declarations, statement, then values. sp_execute: handle, then values.
void Connection::serveCall(RpcCall& call, TdsReplySink& sink) {
    const std::string name = call.procId ? procName(call.procId) : call.procName;
    const std::string key = lower(name);
    auto& params = call.params;
    if (key == "sp_executesql") {
        if (params.empty()) {
            sink.error(missingParam(name, "@statement"));
            return;
        }
        const auto names = declaredParamNames(textParam(params, 1));
        auto values = valueParams(params, 2, names);
        session_->executeWithParams(textParam(params, 0), std::move(values), sink);
    } else if (key == "sp_prepare" || key == "sp_prepexec") {
        if (params.size() < 3) {
            // With one parameter the message names @params; with two it names @stmt.
            sink.error(missingParam(name, params.size() < 2 ? "@params" : "@stmt"));
            return;
        }
        // The handle is taken before the statement runs and stored afterwards. It is sent back as
        // a return value named after the client's first parameter.
        const int32_t handle = nextHandle_++;
        Prepared prepared{textParam(params, 2), declaredParamNames(textParam(params, 1))};
        if (key == "sp_prepexec") {
            auto values = valueParams(params, 3, prepared.names);
            session_->executeWithParams(prepared.sql, std::move(values), sink);
        }
        prepared_[handle] = std::move(prepared);
        sink.returnValue(0, params[0].name, ColumnType{SqlType::Int}, Value{int64_t(handle)});
    } else if (key == "sp_execute") {
        // An empty parameter list gives handle 0 through intParam, and 0 is never handed out
        // because nextHandle_ starts at 1. The check on params.empty() only repeats that outcome.
        const auto it = prepared_.find(intParam(params, 0));
        if (params.empty() || it == prepared_.end()) {
            sink.error(Message{
                8179, 4, 16,
                "Could not find prepared statement with handle " + std::to_string(intParam(params, 0)) + ".", "", 1});
            sink.returnStatus(-1);
            return;
        }
        auto values = valueParams(params, 1, it->second.names);
        session_->executeWithParams(it->second.sql, std::move(values), sink);
    } else if (key == "sp_unprepare") {
        // Erasing a handle that is not stored does nothing and sends no error.
        prepared_.erase(intParam(params, 0));
    } else {
        // Any other name is run as a procedure, with every parameter under the name the client
        // sent.
        std::vector<Param> values;
        for (auto& p : params) values.push_back(toParam(p, p.name));
        session_->executeProcedure(name, values, sink);
    }
}

void Connection::serveBulkLoad(const ClientMessage& msg) {
    BulkRows rows;
    try {
        rows = parseBulkLoad(msg.payload, version_);
    } catch (const BulkRowCutShort&) {
        answerError(bulkRowCutShortMessage());
        return;
    } catch (const ProtocolError&) {
        answerError(protocolErrorMessage());
        return;
    }
    // This sink gets no fault plan, so row-count faults never affect bulk-load replies.
    TdsReplySink sink(channel_, version_, server_, TdsReplySink::Mode::Batch);
    try {
        session_->executeBulkLoad(rows, sink);
    } catch (const std::exception& e) {
        sink.error(internalErrorMessage(e.what()));
        sink.done(false, 0, true);
    }
    sink.finish();
}

void Connection::serveTransaction(const ClientMessage& msg) {
    // Transaction manager requests map onto the T-SQL statements they stand for.
    uint16_t request = 0;
    try {
        BufferReader r(msg.payload);
        // On versions with long lengths, the request starts with an ALL_HEADERS block whose 4-byte
        // total counts itself. For example, a total of 22 means 18 more bytes are skipped. A total
        // below 4 cannot be valid.
        if (hasLongLengths(version_)) {
            const uint32_t total = r.u32();
            if (total < 4) throw ProtocolError("ALL_HEADERS length out of range");
            r.skip(total - 4);
        }
        request = r.u16();
    } catch (const ProtocolError&) {
        answerError(protocolErrorMessage());
        return;
    }
    // Request codes 5, 7 and 8 become the matching T-SQL statement and run as an ordinary batch;
    // any other code is a protocol error.
    const char* sql = request == 5   ? "BEGIN TRANSACTION"
                      : request == 7 ? "COMMIT TRANSACTION"
                      : request == 8 ? "ROLLBACK TRANSACTION"
                                     : nullptr;
    if (!sql) {
        answerError(protocolErrorMessage());
        return;
    }
    runBatch(sql);
}

}  // namespace standin::wire
