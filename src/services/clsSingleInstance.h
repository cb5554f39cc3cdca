#pragma once
// Keeps a second copy of the program from starting. The lock lives in a
// per-user folder and names the owning process, so a copy that crashed does
// not keep the next one out.
#include <QLockFile>
#include <QString>

class clsSingleInstance {
public:
    enum class Result { Acquired, HeldByAnother, Failed };

    explicit clsSingleInstance(const QString& strLockFolder);
    Result F_Acquire();
    void S_Release();

private:
    QLockFile m_lock;
};

// The per-user runtime folder (the temporary folder where there is none).
QString F_DefaultLockFolder();
