/*
 * Plays one round in each of three locales with the input bytes as the guess. The target is fixed,
 * the guess goes through the entry and the answer handler, and the answer must be one of the known
 * sentences around the text that the entry then holds. Command5 must end up disabled exactly when
 * the conversion gives the target.
 */
#include "fakeruntime.h"

#include "game/command1_click.h"
#include "game/command5_click.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QApplication>
#include <QPushButton>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Arbitrary bytes as the player's guess, in each of the locales the game meets most, through
// the conversion and the answer.
namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The entry field keeps one line: each line break becomes a blank.
QString oneLine(QString text)
{
    // The pair goes first; replaced one by one, its two characters would leave two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : { QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator),
                                   QChar(QChar::ParagraphSeparator) })
        text.replace(lineBreak, u' ');
    return text;
}

// A win can only be on attempt 1, since each round here takes a single guess.
bool isOneOfTheAnswers(const QString &answer, const QString &guess)
{
    return answer == QStringLiteral("Číslo ") + guess + QStringLiteral(" je mimo rozsah !")
        || answer == guess + QStringLiteral(" to není zkuste ubrat !")
        || answer == guess + QStringLiteral(" to není zkuste přidat !")
        || answer == guess + QStringLiteral(" není číslo !")
        || answer == QStringLiteral("Vítězství je Vaše na 1. pokus");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString guess = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : { "C", "en_US", "cs_CZ" }) {
        Form1 form;
        FakeRuntime runtime;
        runtime.locale = QLocale(QLatin1String(name));
        // 0.375 * 100 is 37.5, rounded down to the target 37 that the last check compares with.
        runtime.randoms = { 0.375 };
        Command1_Click(form, runtime);
        form.Text1->setText(guess);

        // Read before the answer handler runs, which puts "0" into an empty entry. An empty guess
        // therefore has no number here, and the last check then expects Command5 to stay enabled.
        const std::optional<double> number = runtime.TextToNumber(form.Text1->text());
        check(!number || !std::isnan(*number));
        Command5_Click(form, runtime);
        const QString typed = form.Text1->text();
        check(guess.isEmpty() ? typed == QStringLiteral("0") : typed == oneLine(guess));
        check(isOneOfTheAnswers(form.Hlaska1->text(), typed));
        check(form.Command5->isEnabled() != (number && *number == 37.0));
    }
    return 0;
}
