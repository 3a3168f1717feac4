#include "fakeruntime.h"

#include "game/command1_click.h"
#include "game/command5_click.h"
#include "window/autosizelabel.h"
#include "window/form1.h"
#include "window/guessedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

// Time to answer a guess of 10, 10 000 and 1 000 000 characters, against what Qt itself
// needs to show the same entry and answer in a plain line edit and label.
namespace {

template<typename Work> double medianMilliseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = 15;
    std::printf("%-28s %12s %12s %8s\n", "figure", "game", "baseline", "ratio");
    for (const int length : { 10, 10000, 1000000 }) {
        Form1 form;
        FakeRuntime runtime;
        runtime.randoms = { 0.375 };
        Command1_Click(form, runtime);
        form.show();
        // The same two controls of Qt's own, on a window of their own.
        QWidget plainWindow;
        auto *plainEdit = new QLineEdit(&plainWindow);
        plainEdit->setMaxLength(std::numeric_limits<int>::max());
        auto *plainLabel = new QLabel(&plainWindow);
        plainLabel->setFont(form.Hlaska1->font());
        plainLabel->setTextFormat(Qt::PlainText);
        plainLabel->setAlignment(form.Hlaska1->alignment());
        plainWindow.show();
        // Alternate two texts, so that no run finds the answer of the one before in place.
        const QString guesses[] = { QString(length, u'7'), QString(length, u'8') };
        const double game = medianMilliseconds(runs, [&](int i) {
            form.Text1->setText(guesses[i % 2]);
            Command5_Click(form, runtime);
        });
        const double baseline = medianMilliseconds(runs, [&](int i) {
            plainEdit->setText(guesses[i % 2]);
            plainLabel->setText(QStringLiteral("Číslo ") + plainEdit->text()
                                + QStringLiteral(" je mimo rozsah !"));
            plainLabel->resize(plainLabel->sizeHint());
        });
        std::printf("guess of %-7d chars, ms %12.3f %12.3f %8.2f\n", length, game, baseline,
                    game / baseline);
    }
    return 0;
}
