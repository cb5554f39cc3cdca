/*
 * Prepares the application object before its first screen. It installs Qt's Japanese translation
 * and two event filters on the application: one names controls for screen readers from their tool
 * tips, the other keeps shown windows within their screen. Each filter is a child of the
 * application and is found again by its object name, so installing it twice adds no second filter.
 * Both filters only observe and return false, so every event still reaches its widget.
 */
#include "controls/modApplication.h"

#include "controls/modOnScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace {

// Marks a name that came from the tool tip, so that a later tip replaces it
// while a name set on purpose stays.
const char* const kNameFromTip = "velvaneNameFromTip";
const QString kNamerName = QStringLiteral("velvaneToolTipNamer");

// Installed on the application, so it sees the events of every widget. Polish names a control when
// it is first readied, and ToolTipChange follows each later change of its tip.
class ToolTipNamer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange || event->type() == QEvent::Polish)
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isWindow()) S_Name(widget);
        return false;
    }

private:
    static void S_Name(QWidget* widget) {
        const QString tip = widget->toolTip();
        const QString current = widget->accessibleName();
        // The current name counts as taken from the tip when it is empty or equals the tip this
        // filter last stored. Example: a name "保存" stored from a tip becomes "登録" when the tip
        // changes to "登録", but a name "OK" set by the screen stays.
        const bool fromTip = current.isEmpty() || current == widget->property(kNameFromTip).toString();
        // This also returns when the name already equals the tip, so a repeated Polish does
        // nothing, and an empty tip leaves an unnamed control unnamed.
        if (!fromTip || current == tip) return;
        widget->setAccessibleName(tip);
        widget->setProperty(kNameFromTip, tip);
    }
};

// Pop-ups (menus, combo box lists, tool tips) place themselves.
bool isScreenWindow(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

// On Show of a top-level screen window, this fits the window to its screen at once and then again
// from the event loop. If the window is destroyed first, the timer call is dropped with its
// context, and the QPointer would be null, which S_KeepOnScreen ignores.
class OnScreenKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !isScreenWindow(widget)) return false;
        S_KeepOnScreen(widget);
        // A window manager frames the window a moment later: once more then.
        QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] { S_KeepOnScreen(window); });
        return false;
    }
};

const QString kKeeperName = QStringLiteral("velvaneOnScreenKeeper");

}  // namespace

// The translator is a child of app, so it lives as long as the application. On a failed load it is
// deleted at once rather than left unused.
bool F_LoadQtJapanese(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void S_NameControlsByToolTip(QCoreApplication& app) {
    if (app.findChild<QObject*>(kNamerName, Qt::FindDirectChildrenOnly)) return;
    auto* namer = new ToolTipNamer(&app);
    namer->setObjectName(kNamerName);
    app.installEventFilter(namer);
}

void S_KeepWindowsOnScreen(QCoreApplication& app) {
    if (app.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly)) return;
    auto* keeper = new OnScreenKeeper(&app);
    keeper->setObjectName(kKeeperName);
    app.installEventFilter(keeper);
}

// The translation result is ignored: without it Qt's English texts stay, and the other two steps
// still run.
void S_PrepareApplication(QCoreApplication& app) {
    F_LoadQtJapanese(app);
    S_NameControlsByToolTip(app);
    S_KeepWindowsOnScreen(app);
}
