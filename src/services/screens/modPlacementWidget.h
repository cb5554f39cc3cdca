#pragma once
// The placement rule applied to a window, with gblnSavePos and gstrIniPath.
#include "services/modPlacement.h"

#include <QSize>

class QWidget;

// The client size that gives a window of the stored outer size.
QSize F_ClientSizeFor(const QSize& outer, const QSize& frame);
// Once the window is first shown and has a frame, sizes it to that outer size.
void S_FitOuterSizeWhenShown(QWidget* window, QSize outer);

// On load: moves (and, for screens that store a size, resizes) the window.
// Screens without a stored size must have their design size already. Every
// screen is centred on the same area, the primary screen; sizes are the
// window's outer size.
void S_LoadWindowPlacement(QWidget* window, const PlacementKeys& keys);
// On unload: writes the keys unless placements are off or it is minimised.
void S_SaveWindowPlacement(const QWidget* window, const PlacementKeys& keys);
