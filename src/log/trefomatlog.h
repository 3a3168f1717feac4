#pragma once

#include <QLoggingCategory>

// The game's word for a maintainer: where it takes a fallback, or finds Qt or a library
// other than it expects. Silent unless asked for, as with
// QT_LOGGING_RULES="trefomat.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcTrefomat)
