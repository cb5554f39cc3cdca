#pragma once
// The SQL console's screens in the screen registry: the console (its parent,
// the main screen, hidden while it is open), the statement history and the
// SQL assistant (requests in services/modScreenRequests.h).
void S_RegisterConsoleScreens();
