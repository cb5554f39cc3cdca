#pragma once
// A screen's widget by its object name, for tests that drive screens.
#include <QWidget>

template <class T>
T* find(const QWidget* parent, const char* name) {
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
