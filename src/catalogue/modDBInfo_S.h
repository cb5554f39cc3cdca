#pragma once
// Queries against the server's catalogue.
#include <QString>

// The session's database user name; "" when it cannot be read.
QString F_GetCurrentUser();
