#include "services/modScreens.h"

#include "controls/DialogSeam.h"

#include <QHash>

namespace {

QHash<QString, std::any>& registry() {
    static QHash<QString, std::any> openers;
    return openers;
}

}  // namespace

void S_RegisterOpener(const QString& strName, std::any opener) { registry().insert(strName, std::move(opener)); }

const std::any* F_FindOpener(const QString& strName) {
    const auto it = registry().constFind(strName);
    return it == registry().constEnd() ? nullptr : &*it;
}

void S_SayScreenNotAvailable(QWidget* parent) { F_MsgBox(parent, QStringLiteral("この画面はまだ利用できません。")); }

void S_UnregisterScreen(const QString& strName) { registry().remove(strName); }

bool F_IsScreenAvailable(const QString& strName) { return registry().contains(strName); }
