#pragma once
// The start-up as the program runs it: the control helpers the screens share
// are made before the login screen prepares itself, and a failure is said once.
#include "services/modStartUp.h"

// F_StartUp with the control helpers (gclsControl, gclsFile, gclsFolder,
// gclsListBoxEX); on a failure the message box has been shown and the
// helpers are released.
StartUpResult F_StartUpShown(StartUpSettings settings);

// Releases the control helpers, then S_EndProgram.
void S_EndProgramShown();
