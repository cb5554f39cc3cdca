#pragma once
// The session says when an object is created, dropped or renamed, so that a
// list of objects follows without the screen that changed it knowing the list.
// `kind` is an ObjectKind (services/modObjectKind.h); names are owner.name
// texts as the lists show them.
#include <QObject>
#include <QString>

class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void objectCreated(int kind, const QString& name);
    void objectDropped(int kind, const QString& name);
    void objectRenamed(int kind, const QString& oldName, const QString& newName);
};

// The one instance of the running program.
SessionEvents& sessionEvents();
