/*
 * Backs the screen registry with a hash of type-erased openers keyed by name, and a single handler
 * for missing screens; both are function-local statics made on first use.
 */
#include "services/modScreens.h"

#include <QHash>

namespace {

QHash<QString, std::any>& registry() {
    static QHash<QString, std::any> openers;
    return openers;
}

std::function<void(QWidget*)>& missingHandler() {
    static std::function<void(QWidget*)> handler;
    return handler;
}

}  // namespace

// QHash::insert replaces any opener already registered under the same name.
void S_RegisterOpener(const QString& strName, std::any opener) { registry().insert(strName, std::move(opener)); }

const std::any* F_FindOpener(const QString& strName) {
    const auto it = registry().constFind(strName);
    // The pointer refers into the hash and becomes invalid when the hash changes, so use it before
    // registering or unregistering again.
    return it == registry().constEnd() ? nullptr : &*it;
}

void S_SetMissingScreenHandler(std::function<void(QWidget*)> handler) { missingHandler() = std::move(handler); }

void S_SayScreenNotAvailable(QWidget* parent) {
    if (missingHandler()) missingHandler()(parent);
}

void S_UnregisterScreen(const QString& strName) { registry().remove(strName); }

bool F_IsScreenAvailable(const QString& strName) { return registry().contains(strName); }
