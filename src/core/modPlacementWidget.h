#pragma once
// The placement rule applied to a window, with gblnSavePos and gstrIniPath.
#include "core/modPlacement.h"

class QWidget;

// On load: moves (and, for screens that store a size, resizes) the window.
// Screens without a stored size must have their design size already.
void S_LoadWindowPlacement(QWidget* window, const PlacementKeys& keys);
// On unload: writes the keys unless placements are off or it is minimised.
void S_SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys);
