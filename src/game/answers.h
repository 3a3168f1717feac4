#pragma once

#include <QString>

// The pieces of the game's answers; the guess or the attempts stand between them.
namespace Answers {

inline const QString OutOfRangeBefore = QStringLiteral("Číslo ");
inline const QString OutOfRangeAfter = QStringLiteral(" je mimo rozsah !");
inline const QString TooHigh = QStringLiteral(" to není zkuste ubrat !");
inline const QString TooLow = QStringLiteral(" to není zkuste přidat !");
inline const QString NotANumber = QStringLiteral(" není číslo !");
inline const QString WinBefore = QStringLiteral("Vítězství je Vaše na ");
inline const QString WinAfter = QStringLiteral(". pokus");

} // namespace Answers
