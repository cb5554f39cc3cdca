#include "basics/modPrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Only the Owner flags: Qt's User flags say what this process may do (all of
// it, for root), not what the file's mode holds.
constexpr QFileDevice::Permissions kOwnerBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kOwnerBits;

#ifdef Q_OS_WIN
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

QFileDevice::Permissions tightened(QFileDevice::Permissions permissions) { return permissions & kOwnerBits; }

}  // namespace

bool F_MakePrivateFolder(const QString& strFolder) {
    if (strFolder.isEmpty()) return false;
    if (QFileInfo(strFolder).isDir()) return true;
    const bool made = kPosix ? QDir().mkdir(strFolder, kPrivateFolder) : QDir().mkdir(strFolder);
    return made || QFileInfo(strFolder).isDir();
}

bool F_MakePrivatePath(const QString& strFolder) {
    if (strFolder.isEmpty()) return false;
    const QString path = QDir::cleanPath(QDir(strFolder).absolutePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !F_MakePrivatePath(parent)) return false;
    return F_MakePrivateFolder(path);
}

void S_TightenPermissions(const QString& strPath) {
    if (!kPosix) return;
    const QFileInfo info(strPath);
    if (!info.exists()) return;
    const QFileDevice::Permissions permissions = info.permissions();
    if (tightened(permissions) != permissions) QFile::setPermissions(strPath, tightened(permissions));
}

void S_PreparePrivateFile(const QString& strFile) {
    if (!kPosix) return;
    if (QFileInfo::exists(strFile)) {
        S_TightenPermissions(strFile);
        return;
    }
    QFile file(strFile);
    // NewOnly: a file made meanwhile by someone else is not taken over.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) file.close();
}

MaybeFailure F_SaveFileAtomically(const QString& strFile, const QByteArray& bytes) {
    const QFileInfo old(strFile);
    QSaveFile file(strFile);
    // Unbuffered, so that a short write is seen here rather than lost in the
    // flush on commit (which would put a cut file in place of the old one).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return F_FileFailure(file);
    // The temporary file takes the old file's permissions (or the umask's);
    // it becomes the file, so it is narrowed before anything is written.
    if (kPosix) file.setPermissions(old.exists() ? tightened(old.permissions()) : kPrivateFile);
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        Failure failure = F_FileFailure(file);
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) return F_FileFailure(file);
    return std::nullopt;
}
