// The program's own repeated work in one process: 1,000 refreshes of the main
// screen's object list and 200 openings and closings of the data search
// screen, headless. Resident memory may not grow by 10 MB or more; the last
// line is the resident memory at the end over that after a warm-up.
//   program_repeat_bench [REFRESHES [OPENINGS]]
#include "BenchSupport.h"

#include "basics/modCommon.h"
#include "browser/screens/frmMain.h"
#include "connection/AdoConnection.h"
#include "controls/clsListViewEX.h"
#include "data/screens/frmMasterA.h"
#include "modRegisterScreens.h"
#include "services/modScreens.h"
#include "services/modSession.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Lets queued events and deferred deletions run, as the event loop would
// between two clicks.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// One refresh of the list (the system tables shown or hidden); its row count.
int refresh(frmMain& screen) {
    screen.findChild<QCheckBox*>(QStringLiteral("chkSysTBL"))->click();
    return screen.listView()->ListItemsCount();
}

// Opens the search screen on a table and closes it again; false when it did not open.
bool openAndClose() {
    if (!F_OpenScreen(kScreenMasterA, {.object = ObjectName{"dbo", "受注"}, .isTable = true})) return false;
    QPointer<frmMasterA> screen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMasterA*>(w); f && f->isVisible()) screen = f;
    if (!screen) return false;
    screen->close();
    settle();
    return screen.isNull();
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int openings = argc > 2 ? std::atoi(argv[2]) : 200;
    bench::Standin server;
    if (!server.running()) return 1;
    QTemporaryDir folder;
    gstrTitle = kProductTitle;
    gstrAppPath = folder.path() + QLatin1Char('/');
    gstrPathD = gstrAppPath;
    gstrIniPath = gstrAppPath + QStringLiteral("VLVN_S.ini");
    gblnSavePos = false;
    gblnTrace = false;
    gstrConnect = QString::fromStdString(server.odbcString());
    gcnDB = std::make_shared<AdoConnection>();
    gcnDB->Open(gstrConnect);
    gstrDefaultOwner = QStringLiteral("dbo");
    gstrServerDB = QStringLiteral("127.0.0.1.demo");
    S_RegisterScreens();
    ScriptedDialogsGuard dialogs;

    auto main = std::make_unique<frmMain>();
    main->show();
    settle();
    // The warm-up: fonts, the driver's caches, the first of each screen.
    const int shownWithout = main->listView()->ListItemsCount();
    int shownWith = 0;
    for (int i = 0; i < 20; ++i) shownWith = std::max(shownWith, refresh(*main));
    for (int i = 0; i < 10; ++i) openAndClose();
    settle();
    const double warm = bench::memoryMb();

    bool right = true;
    const auto t0 = bench::Clock::now();
    for (int i = 0; i < refreshes; ++i) {
        const int rows = refresh(*main);
        // Twenty refreshes were done above: an even number leaves the system tables hidden.
        right = right && rows == (i % 2 == 0 ? shownWith : shownWithout);
        if (i % 50 == 49) settle();
    }
    settle();
    const double afterLists = bench::memoryMb();
    int opened = 0;
    for (int i = 0; i < openings; ++i) opened += openAndClose() ? 1 : 0;
    settle();
    const double end = bench::memoryMb();
    const double seconds = bench::secondsSince(t0);

    std::printf("list refreshes: %d (%d and %d rows), data search screen opened and closed: %d of %d, %.1f s\n",
                refreshes, shownWithout, shownWith, opened, openings, seconds);
    std::printf("resident memory: %.1f MB after warm-up, %.1f MB after the refreshes, %.1f MB at the end\n", warm,
                afterLists, end);
    std::printf("growth %.1f MB (limit 10 MB), dialogs shown: %zu\n", end - warm, dialogs->calls().size());
    main->close();
    main.reset();
    gcnDB.reset();
    const bool ok = right && opened == openings && end - warm < 10.0;
    if (!right) std::puts("a refresh listed the wrong number of rows");
    std::printf("ratio %.2f\n", warm > 0 ? end / warm : 0.0);
    return ok ? 0 : 1;
}
