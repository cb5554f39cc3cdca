// The placement rule applied to a real window on the offscreen platform.
#include "basics/modCommon.h"
#include "basics/modINI.h"
#include "basics/modTwips.h"
#include "services/screens/modPlacementWidget.h"
#include "support/QtTestRegistry.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

class tst_modPlacementWidget : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Converts twips to pixels at the primary screen's logical DPI, then rounds; with 15 twips per
    // pixel, 1500 twips become 100 pixels.
    static int px(int twips) {
        return qRound(twips / F_TwipsPerPixel(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    }
    static QString iniText(const char* key) {
        return F_ReadIni(kIniSectionPosition, QString::fromLatin1(key), QStringLiteral("<none>"), gstrIniPath);
    }

private slots:
    void init() {
        gstrIniPath = dir.filePath(QStringLiteral("VLVN_S.ini"));
        // Each test starts with no INI file and with position saving on.
        QFile::remove(gstrIniPath);
        gblnSavePos = true;
    }

    void a_stored_main_screen_comes_back_where_it_was_and_is_saved_again() {
        F_WriteIni(kIniSectionPosition, QStringLiteral("MAIN_LEFT"), QStringLiteral("1500"), gstrIniPath);
        F_WriteIni(kIniSectionPosition, QStringLiteral("MAIN_TOP"), QStringLiteral("3000"), gstrIniPath);
        F_WriteIni(kIniSectionPosition, QStringLiteral("MAIN_WIDTH"), QStringLiteral("9000"), gstrIniPath);
        F_WriteIni(kIniSectionPosition, QStringLiteral("MAIN_HEIGHT"), QStringLiteral("6000"), gstrIniPath);
        QWidget window;
        S_LoadWindowPlacement(&window, kPlaceMain);
        QCOMPARE(window.pos(), QPoint(px(1500), px(3000)));
        QCOMPARE(window.size(), QSize(px(9000), px(6000)));

        // Removing the file shows that the save writes the values again, converted back to twips.
        QFile::remove(gstrIniPath);
        S_SaveWindowPlacement(&window, kPlaceMain);
        QCOMPARE(iniText("MAIN_LEFT"), QStringLiteral("1500"));
        QCOMPARE(iniText("MAIN_HEIGHT"), QStringLiteral("6000"));
    }

    void placements_off_centre_the_design_size_and_write_nothing() {
        // With saving off, the stored left edge is ignored; the window takes the main screen's
        // design size and is centred horizontally.
        gblnSavePos = false;
        F_WriteIni(kIniSectionPosition, QStringLiteral("MAIN_LEFT"), QStringLiteral("1500"), gstrIniPath);
        QWidget window;
        S_LoadWindowPlacement(&window, kPlaceMain);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(window.size(), QSize(px(8820), px(5970)));
        // One pixel of slack covers rounding when an odd difference is halved.
        QVERIFY(qAbs(window.x() - (screen.width() - window.width()) / 2) <= 1);
        S_SaveWindowPlacement(&window, kPlaceMain);
        QCOMPARE(iniText("MAIN_TOP"), QStringLiteral("<none>"));
    }

    void a_stored_outer_size_leaves_room_for_the_frame() {
        // The frame size is subtracted from the outer size, and the result does not drop below 1
        // by 1: 5 minus 8 and 5 minus 30 both give 1.
        QCOMPARE(F_ClientSizeFor(QSize(600, 400), QSize(8, 30)), QSize(592, 370));
        QCOMPARE(F_ClientSizeFor(QSize(600, 400), QSize(0, 0)), QSize(600, 400));
        QCOMPARE(F_ClientSizeFor(QSize(5, 5), QSize(8, 30)), QSize(1, 1));
    }

    void a_minimised_window_writes_nothing() {
        QWidget window;
        // A minimised window's geometry is not saved, so no file is created.
        window.showMinimized();
        S_SaveWindowPlacement(&window, kPlaceMain);
        QVERIFY(!QFile::exists(gstrIniPath));
    }
};

VELVANE_QTEST(tst_modPlacementWidget)
#include "tst_modPlacementWidget.moc"
