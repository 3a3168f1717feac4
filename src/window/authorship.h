#pragma once

#include <QString>
#include <QStringList>

// Who made this game and where to find them. Whoever distributes the game under another
// name changes these, and only these.
namespace Authorship {

inline const QString Author = QStringLiteral("tým Trefomat");
inline const QString Copyright = QStringLiteral("© 2002 tým Trefomat");
inline const QString Email = QStringLiteral("trefomat@example.org");
inline const QString HomePage = QStringLiteral("https://example.org/trefomat");
inline const QString Phone = QStringLiteral("neuvedeno");
inline const QString ChatRoom = QStringLiteral("neuvedeno");

inline const QString ToolOfVersion1 = QStringLiteral("Nástroj nebyl zaznamenán");
inline const QString ToolOfVersion2 = QStringLiteral("Nástroj nebyl zaznamenán");
inline const QString ToolOfVersion3 = QStringLiteral("C++ a Qt 6");

inline const QString OtherSite = QStringLiteral("example.org/hry");
inline const QStringList OtherSiteLines = {
    QStringLiteral("Navštivte také example.org/hry !"),
    QStringLiteral("Najdete tam ke stažení"),
    QStringLiteral("další hry zdarma,"),
    QStringLiteral("užitečné programy"),
    QStringLiteral("a každý měsíc nové číslo"),
    QStringLiteral("diskového magazínu."),
    QStringLiteral("Těšíme se na Vás !"),
};

} // namespace Authorship
