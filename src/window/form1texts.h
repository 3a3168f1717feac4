#pragma once

#include <QString>

// The texts the window shows from its creation.
namespace Form1Texts {

inline const QString Title = QStringLiteral("Trefomat!");
inline const QString Headline = QStringLiteral("Myslím si číslo od 0 do 99 !");
// The status line's question at creation and at every new round.
inline const QString Question = QStringLiteral("Jaké je to číslo ?");
inline const QString InitialGuess = QStringLiteral("99");
inline const QString GuessTip = QStringLiteral("Zkuste uhodnout, jaké číslo si myslím !");
inline const QString NewGame = QStringLiteral("Nová hra");
inline const QString Help = QStringLiteral("Nápověda");
inline const QString About = QStringLiteral("About");
inline const QString Quit = QStringLiteral("Konec hry");
inline const QString Guess = QStringLiteral("Zkus");
inline const QString Loading = QStringLiteral("Loading ...");

// What assistive technology calls the controls that a player uses.
inline const QString GuessName = QStringLiteral("Váš tip, číslo od 0 do 99");
inline const QString GuessDescription = QStringLiteral("Napište číslo od 0 do 99 a stiskněte Zkus");
// About is named by its caption, so that voice control finds it by what the screen shows;
// the Czech says what it opens.
inline const QString AboutDescription = QStringLiteral("O hře");

} // namespace Form1Texts
