#pragma once

#include <QChar>
#include <QtGlobal>

// What Qt's locale data, taken from Unicode's CLDR, puts between a time and its day period
// ("2:28:36 PM") in the locales that write one after it in Latin letters: up to CLDR 41,
// which Qt 6.4 carries, a blank; from CLDR 42 on, which Qt carries from 6.5 (Qt 6.8 has
// CLDR 45), a narrow no-break space, which keeps "PM" on the line of its time.
constexpr QChar BeforeTheDayPeriod
    = QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) ? QChar(u'\u202f') : QChar(u' ');
