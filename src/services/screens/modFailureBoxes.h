#pragma once
// The boxes for failures met along the way below the screens, where no
// caller waits for them: a screen asked for by a name nobody registered, a
// trace folder that cannot be found, and the notices of services/modNotice.h.
// The program installs them once.
void S_InstallFailureBoxes();
