#pragma once
// What the program sets on the application before its first screen opens.
class QCoreApplication;

// Qt's own texts (message box buttons, the input box, the file dialogs) in
// Japanese, whatever the system's language. False when Qt's Japanese
// translation is not installed; Qt's English texts then stay.
bool F_LoadQtJapanese(QCoreApplication& app);

// Every control says its tool tip as the name a screen reader reads, and
// follows later changes of the tip. A name a screen sets itself is kept.
void S_NameControlsByToolTip(QCoreApplication& app);

// Every window, once shown, lies wholly on its screen (S_KeepOnScreen): the
// screens place themselves first, this only moves what would reach past an
// edge.
void S_KeepWindowsOnScreen(QCoreApplication& app);

// All of the above, as the program does before its first screen.
void S_PrepareApplication(QCoreApplication& app);
