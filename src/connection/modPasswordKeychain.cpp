/*
 * Provides the SecretStore that secretStore() returns by default. When QtKeychain is built in,
 * each call starts a job under one fixed service name and waits for it in a local event loop;
 * otherwise every call answers NoStore. The active store is a function-local static, created on
 * first use and replaced by setSecretStore.
 */
#include "connection/modPassword.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#ifdef VELVANE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {
#ifdef VELVANE_HAVE_KEYCHAIN
const QString kService = QStringLiteral("Velvane");
// Long enough for the person to answer an unlock prompt of the keyring.
constexpr int kJobTimeoutMs = 60000;

struct JobOutcome {
    bool blnDone = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString strText;
    QPointer<QEventLoop> loop;
};

// Missing or unimplemented backends map to NoStore; any other error becomes Failed.
SecretResult toResult(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError:
            return SecretResult::Ok;
        case QKeychain::EntryNotFound:
            return SecretResult::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return SecretResult::NoStore;
        default:
            return SecretResult::Failed;
    }
}

// The screens are sequential; the job runs in a local loop that takes no
// input, and a job that outlives the timeout deletes itself when it ends.
SecretResult runJob(QKeychain::Job* job, QString* strText = nullptr) {
    // The outcome is shared with the finished handler, which can run after this function has
    // returned when the job outlives the timeout. By then the QPointer to the loop reads null, so
    // no quit goes to a destroyed loop.
    auto outcome = std::make_shared<JobOutcome>();
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome](QKeychain::Job* finished) {
        outcome->blnDone = true;
        outcome->error = finished->error();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished)) outcome->strText = reader->textData();
        if (outcome->loop) outcome->loop->quit();
    });
    job->setAutoDelete(true);
    QEventLoop loop;
    outcome->loop = &loop;
    QTimer::singleShot(kJobTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // start() may finish the job before returning, so the loop is entered only when it has not.
    // The timer, owned by the loop, ends the wait after the timeout.
    if (!outcome->blnDone) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A timed-out job reports Failed even if it later succeeds, and any text it reads then is
    // discarded.
    if (!outcome->blnDone) return SecretResult::Failed;
    if (strText) *strText = outcome->strText;
    return toResult(outcome->error);
}

class KeychainSecretStore : public SecretStore {
public:
    SecretResult write(const QString& strKey, const QString& strSecret) override {
        auto* job = new QKeychain::WritePasswordJob(kService);
        // Keeps the job from falling back to any storage other than the keyring.
        job->setInsecureFallback(false);
        job->setKey(strKey);
        job->setTextData(strSecret);
        return runJob(job);
    }
    SecretResult read(const QString& strKey, QString& strSecret) override {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setInsecureFallback(false);
        job->setKey(strKey);
        return runJob(job, &strSecret);
    }
    SecretResult remove(const QString& strKey) override {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setInsecureFallback(false);
        job->setKey(strKey);
        return runJob(job);
    }
};
#else
class KeychainSecretStore : public SecretStore {
public:
    SecretResult write(const QString&, const QString&) override { return SecretResult::NoStore; }
    SecretResult read(const QString&, QString&) override { return SecretResult::NoStore; }
    SecretResult remove(const QString&) override { return SecretResult::NoStore; }
};
#endif

std::unique_ptr<SecretStore>& activeStore() {
    static std::unique_ptr<SecretStore> store;
    return store;
}
}  // namespace

SecretStore& secretStore() {
    auto& store = activeStore();
    // After setSecretStore(nullptr), the next call creates a fresh keychain store. A reference
    // from an earlier call points into the store that setSecretStore destroys, so it must not be
    // kept across that call.
    if (!store) store = std::make_unique<KeychainSecretStore>();
    return *store;
}

void setSecretStore(std::unique_ptr<SecretStore> store) { activeStore() = std::move(store); }
