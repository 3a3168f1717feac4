#include "scalefactor.h"

#include "oneline.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace {

// No screen is known before Qt starts; these hold for any a player sits at. At half the
// size the window and its text can still be made out; eight times is more than the densest
// screens ask for, and a window eight times its size still takes only some tens of megabytes.
constexpr double Smallest = 0.5;
constexpr double Largest = 8;

constexpr char Refused[]
    = "trefomat: QT_SCALE_FACTOR „%s“ není kladné konečné číslo, hra běží v měřítku 1\n";
constexpr char Bounded[]
    = "trefomat: QT_SCALE_FACTOR „%s“ je mimo rozsah 0,5 až 8, hra běží v měřítku %s\n";

} // namespace

void boundScaleFactor()
{
    const QByteArray given = qgetenv("QT_SCALE_FACTOR");
    bool number = false;
    // Read as Qt reads it; what is no number Qt passes over itself.
    const double factor = QString::fromLatin1(given).toDouble(&number);
    if (!number)
        return;
    if (!(factor > 0) || std::isinf(factor)) {
        std::fprintf(stderr, Refused, inOneLine(given).constData());
        qunsetenv("QT_SCALE_FACTOR");
        return;
    }
    if (factor >= Smallest && factor <= Largest)
        return;
    const QByteArray bound = QByteArray::number(factor < Smallest ? Smallest : Largest);
    std::fprintf(stderr, Bounded, inOneLine(given).constData(),
                 QByteArray(bound).replace('.', ',').constData());
    qputenv("QT_SCALE_FACTOR", bound);
}
