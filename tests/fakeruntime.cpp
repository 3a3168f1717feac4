/*
 * Plays back values the test has set and writes each effect to one shared log, leaving number
 * conversion to the program's own functions.
 */
#include "fakeruntime.h"

#include "runtime/numbertext.h"
#include "runtime/runtime.h"

#include <optional>

void FakeRuntime::SoundBeep()
{
    log.append(QStringLiteral("beep"));
}

void FakeRuntime::ShowMessage(const QString &text, MessageStyle style, const QString &title)
{
    log.append(QStringLiteral("box ") + title);
    boxes.append({ text, style, title });
    // The box is recorded first, so the callback already finds it in log and boxes.
    if (whileShown)
        whileShown(boxes.last());
}

double FakeRuntime::NextRandom()
{
    return randoms.isEmpty() ? 0.0 : randoms.takeFirst();
}

QString FakeRuntime::TimeOfDayText()
{
    return time;
}

std::optional<double> FakeRuntime::TextToNumber(const QString &text)
{
    return textToNumber(text, locale);
}

QString FakeRuntime::NumberToText(double number)
{
    return numberToText(number);
}

void FakeRuntime::EndRun()
{
    log.append(QStringLiteral("end"));
}
