// The main of every test program: its GoogleTest cases by default, or one of
// its Qt Test classes with "--qtest <class> [Qt Test options]".
#include "support/QtTestRegistry.h"

#include <gtest/gtest.h>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <vector>

#ifdef VELVANE_TEST_SCREENS
#include "services/screens/modFailureBoxes.h"
#endif

#ifdef VELVANE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {
// The screens' programs show the failures met along the way, as the program does.
void installFailureBoxes() {
#ifdef VELVANE_TEST_SCREENS
    S_InstallFailureBoxes();
#endif
}

int runQtTest(int argc, char** argv) {
    // Qt Test sees the program name and the options after the class name.
    std::vector<char*> args{argv[0]};
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    const QtTestEntry* entry = findQtTest(argv[2]);
    if (!entry) {
        std::fprintf(stderr, "No Qt Test class named %s in this program\n", argv[2]);
        return 2;
    }
    entry->beforeApplication();
    TestApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    installFailureBoxes();
    const std::unique_ptr<QObject> test = entry->create();
    return QTest::qExec(test.get(), count, args.data());
}
}  // namespace

int main(int argc, char** argv) {
    // Listing the tests at build time happens without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--qtest") == 0) return runQtTest(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    installFailureBoxes();
    return RUN_ALL_TESTS();
}
