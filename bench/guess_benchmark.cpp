#include "accessibility/guesseditaccessible.h"
#include "app/eventtable.h"
#include "game/command1_click.h"
#include "runtime/qtruntime.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <functional>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <malloc.h>

// A long guess in the real program: the real runtime, reading numbers in the user's locale,
// on the real platform. Each run pastes the guess into the entry, presses "Zkus" and has
// the window painted. Against it, the same steps in Qt's own controls: a line edit without
// a length limit, the number read through the system locale, a label sized to the answer.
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

int runsFor(int length)
{
    return length >= 1000000 ? 5 : 15;
}

// Beyond this the baseline takes minutes a run.
constexpr int LongestForBaseline = 10000000;

// A figure of /proc/self/status, in KiB.
long statusKib(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    }
    return 0;
}

// The most memory that the work held at once beyond what the program held before it, in
// bytes a character: the peak of resident memory against resident memory just before,
// with what earlier work had freed given back first.
double peakBytesPerCharacter(int length, const std::function<void()> &work)
{
    malloc_trim(0);
    const long idle = statusKib("VmRSS");
    // Resets the peak, VmHWM, to the memory resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    work();
    return double(statusKib("VmHWM") - idle) * 1024 / length;
}

// A digit typed at the end of the entry, as a key press the entry takes.
void typeDigit(GuessEdit &entry)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(&entry, &press);
}

// A long text into the entry the two ways it may come: pasted, and set through assistive
// technology as SetTextContents sets it; for each, the time and the peak memory of it, the
// text itself included, and the time of a digit typed after it and of the Ctrl+Z that takes
// the digits back.
void compareWaysIn(Form1 &form, QtRuntime &runtime)
{
    GuessEditAccessible accessible(form.Text1);
    const struct
    {
        const char *name;
        std::function<void(const QString &)> enter;
    } ways[] = {
        { "pasted",
          [&](const QString &text) {
              QGuiApplication::clipboard()->setText(text);
              form.Text1->selectAll();
              form.Text1->paste();
          } },
        { "set by AT", [&](const QString &text) { accessible.setText(QAccessible::Value, text); } },
    };
    std::printf("\n%-34s %12s %12s %12s %12s\n", "way in", "ms", "B/char", "typed ms", "undo ms");
    for (const int length : { 1000000, 10000000, 20000000, 60000000 }) {
        for (const auto &way : ways) {
            Command1_Click(form, runtime);
            QGuiApplication::clipboard()->clear();
            QCoreApplication::processEvents();
            // The text is made within the figure, as it comes from outside: from the X
            // selection or from a call on the accessibility bus.
            double entered = 0;
            const double bytes = peakBytesPerCharacter(length, [&] {
                QElapsedTimer timer;
                timer.start();
                way.enter(QString(length, u'7'));
                entered = double(timer.nsecsElapsed()) / 1e6;
            });
            if (form.Text1->text().size() != length) {
                std::printf("%-8d chars %-21s %12s\n", length, way.name, "refused");
                continue;
            }
            form.Text1->end(false);
            const double typed = medianMilliseconds(5, [&](int) { typeDigit(*form.Text1); });
            const double undone = medianMilliseconds(1, [&](int) { form.Text1->undo(); });
            std::printf("%-8d chars %-21s %12.1f %12.1f %12.3f %12.3f\n", length, way.name, entered,
                        bytes, typed, undone);
            std::fflush(stdout);
        }
    }
}

// A guess typed as a player types it into the field the last one was left in: Ctrl+A, two
// digits over it, and "Zkus".
void typeGuess(Form1 &form, int number)
{
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QCoreApplication::sendEvent(form.Text1, &press);
    };
    key(Qt::Key_A, Qt::ControlModifier, QString());
    for (const QChar digit : QString::number(10 + number % 90))
        key(Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit);
    form.Command5->click();
}

// The memory a round holds as it goes on: the program's private memory after a hundred
// typed guesses and after a hundred thousand, with what was freed given back first. The
// events each guess brings are handled after it, as the game's event loop would.
void compareRound(Form1 &form, QtRuntime &runtime)
{
    Command1_Click(form, runtime);
    std::printf("\n%-34s %12s\n", "typed guesses in one round", "private KiB");
    int typed = 0;
    for (const int guesses : { 100, 1000, 10000, 100000 }) {
        for (; typed < guesses; ++typed) {
            typeGuess(form, typed);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        malloc_trim(0);
        std::printf("%-34d %12ld\n", guesses, statusKib("RssAnon"));
        std::fflush(stdout);
    }
    form.Text1->undo();
    std::printf("Ctrl+Z after them leaves %s\n", qPrintable(form.Text1->text()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtRuntime runtime;
    Form1 form;
    bindEvents(form, runtime);
    form.show();
    QWidget plainWindow;
    plainWindow.resize(form.size());
    auto *plainEdit = new QLineEdit(&plainWindow);
    plainEdit->setMaxLength(std::numeric_limits<int>::max());
    plainEdit->setGeometry(form.Text1->geometry());
    auto *plainLabel = new QLabel(&plainWindow);
    plainLabel->setFont(form.Hlaska1->font());
    plainLabel->setTextFormat(Qt::PlainText);
    plainLabel->setAlignment(form.Hlaska1->alignment());
    plainLabel->move(form.Hlaska1->pos());
    plainWindow.show();
    QCoreApplication::processEvents();
    // Only the ways a long text comes in, without the long comparison with Qt's controls.
    if (QCoreApplication::arguments().contains(QStringLiteral("--ways-in"))) {
        compareWaysIn(form, runtime);
        return 0;
    }
    if (QCoreApplication::arguments().contains(QStringLiteral("--round"))) {
        compareRound(form, runtime);
        return 0;
    }

    std::printf("%-30s %12s %12s %8s %14s %14s\n", "figure", "game", "baseline", "ratio",
                "game ns/char", "game B/char");
    for (const int length : { 10, 1000, 100000, 1000000, 10000000, 60000000 }) {
        // Alternate two texts, so that no run finds the answer of the one before in place.
        const QString guesses[] = { QString(length, u'7'), QString(length, u'8') };
        const auto guess = [&](int i) {
            Command1_Click(form, runtime);
            form.Text1->selectAll();
            QGuiApplication::clipboard()->setText(guesses[i % 2]);
            form.Text1->paste();
            form.Command5->click();
            form.repaint();
        };
        const double game = medianMilliseconds(runsFor(length), guess);
        // Measured from a new round with nothing long in the window.
        Command1_Click(form, runtime);
        QGuiApplication::clipboard()->clear();
        QCoreApplication::processEvents();
        const double bytes = peakBytesPerCharacter(length, [&] { guess(0); });
        if (length > LongestForBaseline) {
            std::printf("guess of %-8d chars, ms %12.3f %12s %8s %14.1f %14.1f\n", length, game,
                        "-", "-", game * 1e6 / length, bytes);
            continue;
        }
        const double baseline = medianMilliseconds(runsFor(length), [&](int i) {
            plainEdit->selectAll();
            QGuiApplication::clipboard()->setText(guesses[i % 2]);
            plainEdit->paste();
            bool ok = false;
            (void)QLocale::system().toDouble(plainEdit->text(), &ok);
            plainLabel->setText(QStringLiteral("Číslo ") + plainEdit->text()
                                + QStringLiteral(" je mimo rozsah !"));
            plainLabel->resize(plainLabel->sizeHint());
            plainWindow.repaint();
        });
        std::printf("guess of %-8d chars, ms %12.3f %12.3f %8.2f %14.1f %14.1f\n", length, game,
                    baseline, game / baseline, game * 1e6 / length, bytes);
        std::fflush(stdout);
    }
    compareWaysIn(form, runtime);
    return 0;
}
