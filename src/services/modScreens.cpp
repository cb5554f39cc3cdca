#include "services/modScreens.h"

#include <QHash>

namespace {

QHash<QString, ScreenOpener>& registry() {
    static QHash<QString, ScreenOpener> openers;
    return openers;
}

std::function<void(const ScreenRequest&)>& missingHandler() {
    static std::function<void(const ScreenRequest&)> handler;
    return handler;
}

}  // namespace

void S_SetMissingScreenHandler(std::function<void(const ScreenRequest&)> handler) {
    missingHandler() = std::move(handler);
}

void S_RegisterScreen(const QString& strName, ScreenOpener opener) { registry().insert(strName, std::move(opener)); }

void S_UnregisterScreen(const QString& strName) { registry().remove(strName); }

bool F_IsScreenAvailable(const QString& strName) { return registry().contains(strName); }

bool F_OpenScreen(const QString& strName, const ScreenRequest& request) {
    const auto it = registry().constFind(strName);
    if (it == registry().constEnd() || !*it) {
        if (missingHandler()) missingHandler()(request);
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
