#pragma once
// One writer per token of the server's token stream. Each appends the whole
// token to the buffer; version is the negotiated TDS version.
#include "types/Reply.h"
#include "wire/Buffer.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace standin::wire {

enum class TokenType : uint8_t {
    ReturnStatus = 0x79,
    ColMetadata = 0x81,
    Error = 0xAA,
    Info = 0xAB,
    ReturnValue = 0xAC,
    LoginAck = 0xAD,
    Row = 0xD1,
    EnvChange = 0xE3,
    Done = 0xFD,
    DoneProc = 0xFE,
    DoneInProc = 0xFF,
};

namespace done {
constexpr uint16_t kFinal = 0x00;
constexpr uint16_t kMore = 0x01;
constexpr uint16_t kError = 0x02;
constexpr uint16_t kCount = 0x10;
constexpr uint16_t kAttention = 0x20;
}  // namespace done

// Japanese_CI_AS: LCID 0x0411, case, kana and width insensitive, sort id 0.
constexpr std::array<uint8_t, 5> kJapaneseCiAs = {0x11, 0x04, 0xD0, 0x00, 0x00};

void writeLoginAck(BufferWriter& w, uint32_t version);

void writeEnvDatabase(BufferWriter& w, std::string_view newDb, std::string_view oldDb);
void writeEnvLanguage(BufferWriter& w, std::string_view newLang, std::string_view oldLang);
void writeEnvPacketSize(BufferWriter& w, uint32_t newSize, uint32_t oldSize);
void writeEnvCollation(BufferWriter& w, const std::array<uint8_t, 5>& collation);

// INFO and ERROR share one layout.
void writeInfo(BufferWriter& w, const Message& msg, std::string_view server, uint32_t version);
void writeError(BufferWriter& w, const Message& msg, std::string_view server, uint32_t version);

void writeDone(BufferWriter& w, TokenType type, uint16_t status, uint16_t curCmd, uint64_t rowCount, uint32_t version);

void writeColMetadata(BufferWriter& w, const std::vector<ResultColumn>& cols, uint32_t version);
void writeRow(BufferWriter& w, const std::vector<ResultColumn>& cols, const std::vector<Value>& values);

void writeReturnStatus(BufferWriter& w, int32_t status);
void writeReturnValue(BufferWriter& w, uint16_t ordinal, std::string_view name, const ColumnType& type,
                      const Value& value, uint32_t version);

}  // namespace standin::wire
