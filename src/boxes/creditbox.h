#pragma once

#include <QString>

class Runtime;

// The credit box that greets the player and sees them off; only its title differs.
void showCreditBox(Runtime &runtime, const QString &title);
