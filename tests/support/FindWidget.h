#pragma once
// Tests reach a screen's widgets by object name, as the screen's .ui file
// names them; the screen keeps the widgets themselves private.
#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of parent named name, of type T; a missing one ends the test
// program at once, naming the child, rather than crashing on a null pointer.
template <class T>
T* find(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child) qFatal("no child %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return child;
}

template <class T>
T* find(const QObject* parent, const QString& name) {
    if (!parent) qFatal("no parent to find %s in", qPrintable(name));
    return find<T>(*parent, name);
}

template <class T>
T* find(const QObject* parent, const char* name) {
    return find<T>(parent, QString::fromLatin1(name));
}
