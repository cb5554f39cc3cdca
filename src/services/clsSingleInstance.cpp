/*
 * One lock file per folder. The constructor names it and turns off time-based staleness. F_Acquire
 * creates the folder and tries once without waiting, and S_Release gives the lock up.
 */
#include "services/clsSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kLockName = QStringLiteral("VLVN_S.lock");
}

clsSingleInstance::clsSingleInstance(const QString& strLockFolder) : m_lock(QDir(strLockFolder).filePath(kLockName)) {
    // Only a dead owner makes the lock stale: a long session must never lose it.
    m_lock.setStaleLockTime(0);
}

clsSingleInstance::Result clsSingleInstance::F_Acquire() {
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (m_lock.tryLock(0)) return Result::Acquired;
    // Any error other than the lock being held elsewhere, such as a permission error, reports
    // Failed.
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Failed;
}

void clsSingleInstance::S_Release() { m_lock.unlock(); }

QString F_DefaultLockFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return folder;
}
