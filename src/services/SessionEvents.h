#pragma once
// The session says when an object is created, dropped or renamed, so that a
// list of objects follows without the screen that changed it knowing the list.
// `kind` is an ObjectKind (services/modObjectKind.h); created and renamed
// names are owner.name texts as the lists show them (they only refresh a
// list), a dropped object is the name value of the row it removes.
#include "basics/modIdentifiers.h"

#include <QObject>
#include <QString>

class SessionEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void objectCreated(int kind, const QString& name);
    void objectDropped(int kind, const ObjectName& object);
    void objectRenamed(int kind, const QString& oldName, const QString& newName);
};

// The one instance of the running program.
SessionEvents& sessionEvents();
