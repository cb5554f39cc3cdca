#pragma once
// The placement rule of the screens that remember where they were: twips in
// the [Position] section, centred when nothing usable is stored.
#include <QString>
#include <optional>

struct PlacementKeys {
    QString left;
    QString top;
    QString width;  // empty for screens that store no size
    QString height;
    int defaultWidth = 0;  // twips, for screens that store a size
    int defaultHeight = 0;
    bool emptyLeftCentres = false;

    bool storesSize() const { return !width.isEmpty(); }
};

extern const PlacementKeys kPlaceLogin;
extern const PlacementKeys kPlaceMain;
extern const PlacementKeys kPlaceMasterA;
extern const PlacementKeys kPlaceMasterB;
extern const PlacementKeys kPlaceExeSQL;

struct TwipSize {
    int width = 0;
    int height = 0;
};

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The texts as they are stored ("" for keys the screen does not use).
struct StoredPlacement {
    QString left;
    QString top;
    QString width;
    QString height;
};

// The leading number of a stored text, rounded to a whole twip.
int F_TwipsFromText(const QString& text);

// Where the window goes. design is the window's size before any stored size
// is applied; stored is read only when savePos is true.
TwipRect F_ComputePlacement(const PlacementKeys& keys, bool savePos, const StoredPlacement& stored, TwipSize screen,
                            TwipSize design);

// The texts to write on close, or nothing (placements off, or minimised).
// current is the window as it is, maximised or not.
std::optional<StoredPlacement> F_PlacementToSave(const PlacementKeys& keys, bool savePos, bool minimised,
                                                 const TwipRect& current);

// The same two steps against a settings file.
TwipRect F_LoadPlacement(const PlacementKeys& keys, bool savePos, const QString& iniFile, TwipSize screen,
                         TwipSize design);
void S_SavePlacement(const PlacementKeys& keys, bool savePos, bool minimised, const TwipRect& current,
                     const QString& iniFile);
