#pragma once
// Answers the next modal dialog of a Qt Test from the event loop.
#include <QWidget>
#include <functional>

// Runs action on the next modal dialog. The test fails instead of hanging
// when no dialog comes up within msDeadline, and when the dialog is still
// open after action (a check inside it failed): the dialog is then closed so
// that the code waiting on it returns.
void whenModal(std::function<void(QWidget*)> action, int msDeadline = 10000);
