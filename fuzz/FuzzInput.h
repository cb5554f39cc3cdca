/*
 * Turns libFuzzer input into QByteArray in one of three ways: the whole buffer, a prefix of random
 * length taken from a FuzzedDataProvider, or all the bytes the provider has left. Each result
 * copies the bytes, so it outlives the provider's buffer.
 */
#pragma once
// The fuzzer's bytes as the program's texts.
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline QByteArray bytes(FuzzedDataProvider& in, size_t max) {
    const std::string taken = in.ConsumeRandomLengthString(max);
    return QByteArray(taken.data(), static_cast<qsizetype>(taken.size()));
}

inline QByteArray rest(FuzzedDataProvider& in) {
    const std::string taken = in.ConsumeRemainingBytesAsString();
    return QByteArray(taken.data(), static_cast<qsizetype>(taken.size()));
}

}  // namespace fuzz
