/*
 * Converts passwords between their stored forms: the old slash-separated list of CP932 codes, and
 * references of the form "keychain:<id>" into whatever SecretStore secretStore() returns.
 * F_SavePass always creates a fresh id, so replacing a password leaves the old secret in the store
 * until S_ReleasePass removes it. MemorySecretStore keeps secrets in a hash.
 */
#include "connection/modPassword.h"

#include "basics/Cp932.h"

#include <QUuid>

namespace {
const QString kReferencePrefix = QStringLiteral("keychain:");

// One character's code as the old encoding wrote it, or nullopt when the
// character has none in CP932.
std::optional<int> cp932Code(char32_t ch) {
    const QString text = QString::fromUcs4(&ch, 1);
    const QByteArray bytes = toCp932(text);
    // Round-trips the character, so one that CP932 cannot hold gives no code instead of a
    // substitute byte.
    if (fromCp932(bytes) != text) return std::nullopt;
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2) {
        const auto word =
            static_cast<quint16>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
        // A double-byte code is written as signed 16 bits: bytes 0x82 0xA0 make 0x82A0 = 33440,
        // stored as -32096.
        return static_cast<qint16>(word);
    }
    return std::nullopt;
}

std::optional<QString> characterOf(int intCode) {
    QByteArray bytes;
    if (intCode >= 0 && intCode <= 0xFF) {
        bytes.append(static_cast<char>(intCode));
    } else if (intCode >= -0x8000 && intCode <= 0xFFFF) {
        const auto word = static_cast<quint16>(intCode);
        bytes.append(static_cast<char>(word >> 8));
        bytes.append(static_cast<char>(word & 0xFF));
    } else {
        return std::nullopt;
    }
    const QString text = fromCp932(bytes);
    if (text.size() != 1 || text[0] == QChar::ReplacementCharacter) return std::nullopt;
    // Rejects codes whose bytes decode to a character that encodes back to different bytes.
    if (toCp932(text) != bytes) return std::nullopt;
    return text;
}
}  // namespace

QString F_EncodePass(const QString& strPass) {
    QStringList parts;
    for (char32_t ch : strPass.toUcs4()) {
        const auto code = cp932Code(ch);
        // One character without a code empties the whole result rather than dropping that
        // character.
        if (!code) return {};
        parts << QString::number(*code);
    }
    return parts.join(QLatin1Char('/'));
}

QString F_DecodePass(const QString& strPass) {
    if (strPass.isEmpty()) return {};
    QString result;
    for (const QString& part : strPass.split(QLatin1Char('/'))) {
        bool ok = false;
        // Spaces around a code are allowed; an empty part, as in "65//66", fails toInt and empties
        // the result.
        const int code = part.trimmed().toInt(&ok);
        if (!ok) return {};
        const auto ch = characterOf(code);
        if (!ch) return {};
        result += *ch;
    }
    return result;
}

bool F_IsPassReference(const QString& strStored) {
    // A bare "keychain:" with no id is not a reference, so F_LoadPass sends it to the old
    // decoding, which yields "".
    return strStored.startsWith(kReferencePrefix) && strStored.size() > kReferencePrefix.size();
}

QString F_LoadPass(const QString& strStored) {
    if (strStored.isEmpty()) return {};
    if (!F_IsPassReference(strStored)) return F_DecodePass(strStored);
    QString secret;
    if (secretStore().read(strStored.mid(kReferencePrefix.size()), secret) != SecretResult::Ok) return {};
    return secret;
}

PassSaveResult F_SavePass(const QString& strPass) {
    PassSaveResult result;
    if (strPass.isEmpty()) return result;
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (secretStore().write(key, strPass) == SecretResult::Ok) {
        result.strStored = kReferencePrefix + key;
    } else {
        result.blnStoreMissing = true;
    }
    return result;
}

void S_ReleasePass(const QString& strStored, const QStringList& strStillUsed) {
    // Only references are removed, since values in the old encoding have nothing in the store. The
    // match against strStillUsed is exact, and the store's result is ignored.
    if (!F_IsPassReference(strStored) || strStillUsed.contains(strStored)) return;
    secretStore().remove(strStored.mid(kReferencePrefix.size()));
}

SecretResult MemorySecretStore::write(const QString& strKey, const QString& strSecret) {
    if (!m_blnRunning) return SecretResult::NoStore;
    // insert replaces a secret already kept under the same key.
    m_secrets.insert(strKey, strSecret);
    return SecretResult::Ok;
}

SecretResult MemorySecretStore::read(const QString& strKey, QString& strSecret) {
    if (!m_blnRunning) return SecretResult::NoStore;
    const auto it = m_secrets.constFind(strKey);
    if (it == m_secrets.constEnd()) return SecretResult::NotFound;
    strSecret = *it;
    return SecretResult::Ok;
}

SecretResult MemorySecretStore::remove(const QString& strKey) {
    if (!m_blnRunning) return SecretResult::NoStore;
    return m_secrets.remove(strKey) ? SecretResult::Ok : SecretResult::NotFound;
}
