/*
 * Defines the logging category, with warnings and above enabled by default.
 */
#include "trefomatlog.h"

Q_LOGGING_CATEGORY(lcTrefomat, "trefomat", QtWarningMsg)
