#pragma once
// Screens open one another by name through this registry, so that no screen
// includes another. The program's entry point registers every screen it
// links; tests register the screens (or fakes) they need.
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

// Every member has an initializer, so that {this} is a whole request.
struct ScreenRequest {
    QWidget* parent = nullptr;  // the screen that asks
    QString object{};           // owner.name the screen is to work on, when any
    int mode = 0;               // meaning defined by the opened screen
    QVariantMap extra{};        // further values defined by the opened screen
    QString* answer = nullptr;  // where a dialog that answers with a text puts it
    // For a screen that stays open after its opener returns (the main screen
    // after the login): told the new window, which the asking screen owns from
    // then on, and told again once that window has closed.
    std::function<void(QWidget*)> opened{};
    std::function<void()> closed{};
};

// Returns false when the screen could not be opened (it has said why).
using ScreenOpener = std::function<bool(const ScreenRequest&)>;

void S_RegisterScreen(const QString& strName, ScreenOpener opener);
// What F_OpenScreen does for a name nobody registered; nothing until set.
void S_SetMissingScreenHandler(std::function<void(const ScreenRequest&)> handler);
void S_UnregisterScreen(const QString& strName);
bool F_IsScreenAvailable(const QString& strName);

// Opens the named screen. When none is registered under that name it hands
// the request to the handler of missing screens (the screens install one that
// says the screen is not available) and returns false.
bool F_OpenScreen(const QString& strName, const ScreenRequest& request);

// Opens a dialog that answers with a text and returns that text; "" when the
// dialog could not be opened or gave nothing.
QString F_AskScreen(const QString& strName, ScreenRequest request);
