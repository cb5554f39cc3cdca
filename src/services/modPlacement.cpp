/*
 * Decides where a remembered screen opens and what is written back when it closes. F_LoadPlacement
 * reads the [Position] texts, with "-1" for a missing key, and F_ComputePlacement starts from a
 * centred rectangle and takes each usable stored value. S_SavePlacement writes back what
 * F_PlacementToSave returns. The compute and save-decision functions read no file, so they can be
 * used on their own.
 */
#include "services/modPlacement.h"

#include "basics/clsString.h"
#include "basics/modINI.h"

#include <cmath>

// Login stores no size; with emptyLeftCentres, an empty stored left keeps the window centred
// across the screen.
const PlacementKeys kPlaceLogin{QStringLiteral("LOGIN_LEFT"), QStringLiteral("LOGIN_TOP"), {}, {}, 0, 0, true};
const PlacementKeys kPlaceMain{QStringLiteral("MAIN_LEFT"),
                               QStringLiteral("MAIN_TOP"),
                               QStringLiteral("MAIN_WIDTH"),
                               QStringLiteral("MAIN_HEIGHT"),
                               8820,
                               5970,
                               false};
const PlacementKeys kPlaceMasterA{QStringLiteral("MASTER_A_LEFT"),
                                  QStringLiteral("MASTER_A_TOP"),
                                  QStringLiteral("MASTER_A_WIDTH"),
                                  QStringLiteral("MASTER_A_HEIGHT"),
                                  11025,
                                  6990,
                                  false};
// Master B stores a position only: its zero default sizes are never read, because storesSize is
// false.
const PlacementKeys kPlaceMasterB{QStringLiteral("MASTER_B_LEFT"), QStringLiteral("MASTER_B_TOP"), {}, {}, 0, 0, false};
const PlacementKeys kPlaceExeSQL{QStringLiteral("EXE_SQL_LEFT"),
                                 QStringLiteral("EXE_SQL_TOP"),
                                 QStringLiteral("EXE_SQL_WIDTH"),
                                 QStringLiteral("EXE_SQL_HEIGHT"),
                                 10995,
                                 7050,
                                 false};

namespace {

// The value for a missing key reads back as -1, which every use below treats as not stored.
const QString kUnset = QStringLiteral("-1");

// Far beyond any screen, and safe to add and halve as int.
constexpr double kTwipLimit = 1.0e8;

// Integer halving truncates toward zero: a screen 9000 wide and a window 8820 wide give 90; a
// window wider than the screen gives a negative left.
int centred(int screenExtent, int windowExtent) { return (screenExtent - windowExtent) / 2; }

}  // namespace

// A text that is not a number gives -1; a number beyond ±1e8 is clamped; the rest are rounded by
// the current rounding mode (ties to even by default, so a read of 120.5 gives 120); negative
// numbers come back as they are, and callers treat them as unset.
int F_TwipsFromText(const QString& text) {
    const NumberOrText read = clsString().F_StrToNumber(text);
    // Too large to read: treated like a value never stored.
    if (!read.isNumber() || !std::isfinite(*read.number)) return -1;
    const double clamped = std::fmax(-kTwipLimit, std::fmin(kTwipLimit, *read.number));
    return static_cast<int>(std::nearbyint(clamped));
}

TwipRect F_ComputePlacement(const PlacementKeys& keys, bool savePos, const StoredPlacement& stored, TwipSize screen,
                            TwipSize design) {
    TwipRect rect{centred(screen.width, design.width), centred(screen.height, design.height), design.width,
                  design.height};
    if (!savePos) return rect;

    // emptyLeftCentres applies only to an empty text; a missing key reads as "-1", which fails
    // left >= 0, so both keep the centred left.
    const bool leftCentres = keys.emptyLeftCentres && stored.left.isEmpty();
    const int left = F_TwipsFromText(stored.left);
    const int top = F_TwipsFromText(stored.top);
    // Zero is a usable position and a negative one is not: a stored left of "-40" keeps the
    // centred value.
    if (!leftCentres && left >= 0) rect.left = left;
    if (top >= 0) rect.top = top;
    if (keys.storesSize()) {
        const int width = F_TwipsFromText(stored.width);
        const int height = F_TwipsFromText(stored.height);
        // A size must be above zero; zero or an unset size falls back to the keys' default, not to
        // the design size, while the centring above still used the design size.
        rect.width = width > 0 ? width : keys.defaultWidth;
        rect.height = height > 0 ? height : keys.defaultHeight;
    }
    return rect;
}

std::optional<StoredPlacement> F_PlacementToSave(const PlacementKeys& keys, bool savePos, bool minimised,
                                                 const TwipRect& current) {
    // A minimised window's geometry is not written, so the last stored placement stays.
    if (!savePos || minimised) return std::nullopt;
    StoredPlacement stored{QString::number(current.left), QString::number(current.top), {}, {}};
    if (keys.storesSize()) {
        stored.width = QString::number(current.width);
        stored.height = QString::number(current.height);
    }
    return stored;
}

TwipRect F_LoadPlacement(const PlacementKeys& keys, bool savePos, const QString& iniFile, TwipSize screen,
                         TwipSize design) {
    StoredPlacement stored;
    // With savePos off nothing is read; the empty texts are never looked at, because
    // F_ComputePlacement returns the centred rectangle first.
    if (savePos) {
        stored.left = F_ReadIni(kIniSectionPosition, keys.left, kUnset, iniFile);
        stored.top = F_ReadIni(kIniSectionPosition, keys.top, kUnset, iniFile);
        if (keys.storesSize()) {
            stored.width = F_ReadIni(kIniSectionPosition, keys.width, kUnset, iniFile);
            stored.height = F_ReadIni(kIniSectionPosition, keys.height, kUnset, iniFile);
        }
    }
    return F_ComputePlacement(keys, savePos, stored, screen, design);
}

void S_SavePlacement(const PlacementKeys& keys, bool savePos, bool minimised, const TwipRect& current,
                     const QString& iniFile) {
    const std::optional<StoredPlacement> stored = F_PlacementToSave(keys, savePos, minimised, current);
    if (!stored) return;
    F_WriteIni(kIniSectionPosition, keys.left, stored->left, iniFile);
    F_WriteIni(kIniSectionPosition, keys.top, stored->top, iniFile);
    if (keys.storesSize()) {
        F_WriteIni(kIniSectionPosition, keys.width, stored->width, iniFile);
        F_WriteIni(kIniSectionPosition, keys.height, stored->height, iniFile);
    }
}
