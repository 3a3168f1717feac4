/*
 * Answers the handlers' platform calls with Qt, choosing the time format and number locale once at
 * construction and keeping them for later calls.
 */
#pragma once

#include "eventsound.h"
#include "runtime.h"

#include <QLocale>
#include <QRandomGenerator>

#include <memory>

class BoxStyle;

// The runtime of the real program, on Qt.
class QtRuntime : public Runtime
{
public:
    QtRuntime();
    ~QtRuntime() override;

    void SoundBeep() override;
    void ShowMessage(const QString &text, MessageStyle style, const QString &title) override;
    double NextRandom() override;
    QString TimeOfDayText() override;
    std::optional<double> TextToNumber(const QString &text) override;
    QString NumberToText(double number) override;
    void EndRun() override;

private:
    void showBox(const QString &text, MessageStyle style, const QString &title);

    QRandomGenerator m_random;
    QString m_timeFormat;
    QLocale m_numbers;
    EventSound m_sound;
    // Null until the first box is shown. BoxStyle is incomplete here, so the destructor is defined
    // in the source file.
    std::unique_ptr<BoxStyle> m_boxStyle;
};
