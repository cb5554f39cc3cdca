#include "services/modScreens.h"

#include "controls/DialogSeam.h"

#include <QHash>

namespace {

QHash<QString, ScreenOpener>& registry() {
    static QHash<QString, ScreenOpener> openers;
    return openers;
}

}  // namespace

void S_RegisterScreen(const QString& strName, ScreenOpener opener) { registry().insert(strName, std::move(opener)); }

void S_UnregisterScreen(const QString& strName) { registry().remove(strName); }

bool F_IsScreenAvailable(const QString& strName) { return registry().contains(strName); }

bool F_OpenScreen(const QString& strName, const ScreenRequest& request) {
    const auto it = registry().constFind(strName);
    if (it == registry().constEnd() || !*it) {
        F_MsgBox(request.parent, QStringLiteral("この画面はまだ利用できません。"));
        return false;
    }
    return (*it)(request);
}

QString F_AskScreen(const QString& strName, ScreenRequest request) {
    QString strAnswer;
    request.answer = &strAnswer;
    if (!F_OpenScreen(strName, request)) return QString();
    return strAnswer;
}
