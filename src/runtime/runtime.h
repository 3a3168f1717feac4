#pragma once

#include <QString>

#include <optional>

// The icon of a message box, by the codes the handlers pass.
enum class MessageStyle : int {
    NoIcon = 0,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

// Everything the handlers need from the platform. The handlers never call Qt for these
// directly, so tests can hand them a fake that records what happened.
class Runtime
{
public:
    virtual ~Runtime() = default;

    // Sounds the alert tone and returns at once.
    virtual void SoundBeep() = 0;
    // Shows a modal box with only OK and returns when the player has dismissed it.
    // Lines in text are separated by CR+LF.
    virtual void ShowMessage(const QString &text, MessageStyle style, const QString &title) = 0;
    // The next pseudo-random value r, 0 <= r < 1.
    virtual double NextRandom() = 0;
    // The local time of day in the user's format, with seconds.
    virtual QString TimeOfDayText() = 0;
    // A decimal number in the user's notation; nothing for text that is no number.
    virtual std::optional<double> TextToNumber(const QString &text) = 0;
    // A whole number as plain decimal digits.
    virtual QString NumberToText(double number) = 0;
    // Ends the program at once, without the window's unload handler. The caller must do
    // nothing after it: no further event is delivered once the caller has returned.
    virtual void EndRun() = 0;
};
