#pragma once
// Qt Test classes share their layer's test program with its GoogleTest cases.
// Each class registers itself by name; the program's main runs the one named
// after --qtest, so every class still runs in a process of its own.
#include <QObject>

#include <functional>
#include <memory>

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

struct QtTestEntry {
    std::function<void()> beforeApplication;  // the class's static initMain(), when it has one
    QtTestFactory create;
};

bool registerQtTest(const char* name, QtTestEntry entry);
// The class registered under name; null when there is none.
const QtTestEntry* findQtTest(const char* name);

// As Qt Test's own main does: a class may prepare the process in a static
// initMain() before the application exists.
template <class TestClass>
QtTestEntry qtTestEntry() {
    return {[] {
                if constexpr (requires { TestClass::initMain(); }) TestClass::initMain();
            },
            [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); }};
}

// In place of QTEST_MAIN: the test program's main runs the class by name.
#define VELVANE_QTEST(TestClass) \
    static const bool TestClass##_registered = registerQtTest(#TestClass, qtTestEntry<TestClass>());
