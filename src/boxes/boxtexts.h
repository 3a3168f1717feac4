/*
 * Holds the fixed wording of the message boxes as inline constants, so that the source files
 * including it share one copy of each string. The box functions join the pieces at run time with
 * line breaks, the start time and the entries of Authorship. Several constants are therefore only
 * fragments, and the spaces at their ends are part of the finished sentence.
 */
#pragma once

#include <QString>

// The texts of the message boxes, apart from who made the game (see Authorship).
namespace BoxTexts {

// Lines in a box are separated by CR+LF.
inline const QString LineBreak = QStringLiteral("\r\n");

// The author's name goes on the next line, with CreditEnd directly after it.
inline const QString CreditLine = QStringLiteral("Tuto hru pro Vaše potěšení vyrobil");
inline const QString CreditEnd = QStringLiteral(" !");
inline const QString StartTitle = QStringLiteral("Start");
inline const QString QuitTitle = QStringLiteral("Konec");

inline const QString HelpTitle = QStringLiteral("Nápověda");
// The compiler joins these literals into one line without a break, so the space that ends a piece
// is what keeps two words apart.
inline const QString HelpParagraph = QStringLiteral(
    "Zkuste uhodnout, jaké číslo si myslí počítač.Nejprve klikňete na Nová hra.Tím se zpřístupní "
    "volba Zkus.Hádejte číslo, které počítač náhodně vygeneruje od 0 - 99 a zapište jej do "
    "textového pole vedle tlačítka Zkus a právě na toto tlačítko klikněte.Nad tlačítkem se zobrazí "
    "zpráva.Zde zobrazované hlášky Vás již dále provedou zbytkem hry !");
inline const QString HelpEnd = QStringLiteral("Enjoy !");

inline const QString AboutTitle = QStringLiteral("About");
inline const QString AboutName = QStringLiteral("Trefomat !");
// Fixed text, independent of the TREFOMAT_VERSION that --version prints: changing one leaves the
// other as it was.
inline const QString AboutVersion = QStringLiteral("Verze 3.00");
inline const QString AboutKind = QStringLiteral("Logická hra");
// The start time stands between this and the full stop: for 12:34:56 the line reads "Spuštěno v
// 12:34:56."
inline const QString AboutStartedBefore = QStringLiteral("Spuštěno v ");
inline const QString AboutStartedAfter = QStringLiteral(".");

inline const QString CopyrightTitle = QStringLiteral("Copyright");

inline const QString ContactsTitle = QStringLiteral("Kontakty na autora");
// The value follows each of these four labels directly, so the space after the colon has to stay.
inline const QString ContactEmail = QStringLiteral("E-mail: ");
inline const QString ContactHomePage = QStringLiteral("Homepage: ");
inline const QString ContactPhone = QStringLiteral("Tel./SMS: ");
inline const QString ContactChatRoom = QStringLiteral("Go SMS Chatroom: ");

inline const QString HistoryTitle = QStringLiteral("Historie hry");
// Goes before each line under a version's name, so that only the names stand at the margin.
inline const QString HistoryIndent = QStringLiteral("   ");
inline const QString Version1 = QStringLiteral("Verze 1.00");
inline const QString Version1Date = QStringLiteral("Únor 2000");
inline const QString Version1Note = QStringLiteral("Někam mi zmizely zdrojáky !");
inline const QString Version2 = QStringLiteral("Verze 2.00");
inline const QString Version2Date = QStringLiteral("Prosinec 2001");
inline const QString Version2Before = QStringLiteral("Je na ");
inline const QString Version3 = QStringLiteral("Verze 3.00 (tato)");
inline const QString Version3Date = QStringLiteral("Srpen 2002");
// The home page goes between this and Version3After; the line for version 2 ends with the page
// itself.
inline const QString Version3Before = QStringLiteral("Umístěno na ");
inline const QString Version3After = QStringLiteral(" ke stažení");

} // namespace BoxTexts
