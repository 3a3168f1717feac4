#pragma once

#include "runtime/runtime.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include <functional>

// A runtime that shows nothing and records everything: every tone, box and end of the run
// in the order they came, with scripted random values and a clock that only moves when the
// test says so.
class FakeRuntime : public Runtime
{
public:
    struct Box
    {
        QString text;
        MessageStyle style;
        QString title;
    };

    void SoundBeep() override;
    void ShowMessage(const QString &text, MessageStyle style, const QString &title) override;
    double NextRandom() override;
    QString TimeOfDayText() override;
    std::optional<double> TextToNumber(const QString &text) override;
    QString NumberToText(double number) override;
    void EndRun() override;

    // "beep", "box <title>" and "end", in order.
    QStringList log;
    QList<Box> boxes;
    // Handed out in turn by NextRandom; 0 once they are used up.
    QList<double> randoms;
    QString time = QStringLiteral("14:28:35");
    QLocale locale = QLocale::c();
    // Runs while a box is "open", before ShowMessage returns.
    std::function<void(const Box &)> whileShown;
};
