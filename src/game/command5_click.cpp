#include "command5_click.h"

#include "answers.h"

#include "runtime/runtime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

#include <QPushButton>
#include <QStringBuilder>
#include <optional>

// Each answer is built in one piece of its own length: a guess can run to millions of
// characters, and concatenation would copy it once for every piece added.
void Command5_Click(Form1 &form, Runtime &runtime)
{
    // The attempts label only ever holds what NumberToText wrote.
    const double attempts = runtime.TextToNumber(form.Label2->text()).value_or(0) + 1;
    form.Label2->setText(runtime.NumberToText(attempts));
    if (form.Text1->text().isEmpty())
        form.Text1->setText(runtime.NumberToText(0));
    runtime.SoundBeep();

    const QString guess = form.Text1->text();
    const std::optional<double> number = runtime.TextToNumber(guess);
    if (!number) {
        form.Hlaska1->setText(guess % Answers::NotANumber);
        return;
    }
    const double g = *number;
    if (g > 99 || g < 0) {
        form.Hlaska1->setText(Answers::OutOfRangeBefore % guess % Answers::OutOfRangeAfter);
        return;
    }
    const double s = runtime.TextToNumber(form.Cislo1->text()).value_or(0);
    if (g == s) {
        form.Hlaska1->setText(Answers::WinBefore % form.Label2->text() % Answers::WinAfter);
        form.Command5->setEnabled(false);
        return;
    }
    if (g > s)
        form.Hlaska1->setText(guess % Answers::TooHigh);
    else
        form.Hlaska1->setText(guess % Answers::TooLow);
}
