/*
 * Builds frmMain with only its parent; S_RefreshList does nothing.
 */
#include "browser/frmMain.h"

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {}

frmMain::~frmMain() = default;

void frmMain::S_RefreshList(int) {}
