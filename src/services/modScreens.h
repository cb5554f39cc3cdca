#pragma once
// Screens open one another by name through this registry, so that no screen
// includes another. Each name carries the type of its request
// (modScreenNames.h, modScreenRequests.h), so an opener and its callers agree
// on what is handed over at compile time. The program's entry point registers
// every screen it links; tests register the screens (or fakes) they need.
#include "services/modScreenNames.h"

#include <QString>
#include <any>
#include <functional>
#include <type_traits>

class QWidget;

// Returns false when the screen could not be opened (it has said why).
template <class Request>
using ScreenOpener = std::function<bool(const Request&)>;

// The untyped store under the typed functions below.
void S_RegisterOpener(const QString& strName, std::any opener);
const std::any* F_FindOpener(const QString& strName);
// What F_OpenScreen does for a name nobody registered (the screens install
// one that says the screen is not available); nothing until set.
void S_SetMissingScreenHandler(std::function<void(QWidget*)> handler);
void S_SayScreenNotAvailable(QWidget* parent);

template <class Request>
void S_RegisterScreen(const ScreenName<Request>& name, std::type_identity_t<ScreenOpener<Request>> opener) {
    S_RegisterOpener(name, std::move(opener));
}
void S_UnregisterScreen(const QString& strName);
bool F_IsScreenAvailable(const QString& strName);

// Opens the named screen. When none is registered under that name it hands
// the asking screen to the handler of missing screens and returns false.
template <class Request>
bool F_OpenScreen(const ScreenName<Request>& name, const std::type_identity_t<Request>& request) {
    const std::any* stored = F_FindOpener(name);
    const auto* opener = stored ? std::any_cast<ScreenOpener<Request>>(stored) : nullptr;
    if (!opener || !*opener) {
        S_SayScreenNotAvailable(request.parent);
        return false;
    }
    return (*opener)(request);
}

// Opens a dialog that answers with a text through its request's `answer` and
// returns that text; "" when the dialog could not be opened or gave nothing.
template <class Request>
QString F_AskScreen(const ScreenName<Request>& name, std::type_identity_t<Request> request) {
    QString strAnswer;
    request.answer = [&strAnswer](const QString& text) { strAnswer = text; };
    if (!F_OpenScreen(name, request)) return QString();
    return strAnswer;
}
