#pragma once
// Registers the data search screen, the record editor and the date-time
// helper with the screen registry.
void S_RegisterDataScreens();
