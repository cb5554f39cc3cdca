#pragma once
// Saved passwords. A profile's Pass key holds either "" , a reference into the
// desktop's secret store ("keychain:<id>"), or the old reversible encoding
// that earlier settings files carry; the old form is only ever read.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// CP932 codes of the characters, double-byte ones as signed 16-bit numbers,
// joined by "/". "" for an empty text or a character with no CP932 code.
QString F_EncodePass(const QString& strPass);
// The inverse; "" for anything that is not a list of valid codes.
QString F_DecodePass(const QString& strPass);

enum class SecretResult { Ok, NotFound, NoStore, Failed };

// The seam to the desktop's secret store, so tests can run without one.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretResult write(const QString& strKey, const QString& strSecret) = 0;
    virtual SecretResult read(const QString& strKey, QString& strSecret) = 0;
    virtual SecretResult remove(const QString& strKey) = 0;
};

SecretStore& secretStore();
// Replaces the active store (tests); nullptr restores the desktop one.
void setSecretStore(std::unique_ptr<SecretStore> store);

// Secrets kept in memory only; `running` false behaves like a desktop
// without a secret service.
class MemorySecretStore : public SecretStore {
public:
    explicit MemorySecretStore(bool blnRunning = true) : m_blnRunning(blnRunning) {}
    SecretResult write(const QString& strKey, const QString& strSecret) override;
    SecretResult read(const QString& strKey, QString& strSecret) override;
    SecretResult remove(const QString& strKey) override;
    const QHash<QString, QString>& secrets() const { return m_secrets; }

private:
    bool m_blnRunning;
    QHash<QString, QString> m_secrets;
};

bool F_IsPassReference(const QString& strStored);
// The password a stored Pass value stands for; "" when it cannot be had.
QString F_LoadPass(const QString& strStored);

struct PassSaveResult {
    QString strStored;             // the value for the Pass key
    bool blnStoreMissing = false;  // a password was to be kept but no store took it
};
// Puts a password into the secret store under a fresh reference ("" for an
// empty password). Never falls back to keeping it in the settings file.
PassSaveResult F_SavePass(const QString& strPass);
// Deletes the secret behind strStored unless one of strStillUsed refers to it.
void S_ReleasePass(const QString& strStored, const QStringList& strStillUsed);
