#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QWidget>

// What any Qt 6 Widgets program of the game's shape costs: a warning box, then a small
// fixed window with the same kinds and number of controls and a half-second clock. The
// benchmark measures the game against it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMessageBox::warning(nullptr, QStringLiteral("Start"),
                         QStringLiteral("first line\nsecond line"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    window.setFixedSize(304, 125);
    auto *headline = new QLabel(QStringLiteral("headline"), &window);
    QFont bold = headline->font();
    bold.setPointSize(12);
    bold.setBold(true);
    headline->setFont(bold);
    headline->setGeometry(56, 0, 209, 25);
    QLabel *clock = nullptr;
    for (int i = 1; i < 8; ++i) {
        auto *label = new QLabel(QStringLiteral("label"), &window);
        label->setGeometry(8 * i, 24 + 12 * i, 60, 13);
        clock = label;
    }
    auto *edit = new QLineEdit(QStringLiteral("0"), &window);
    edit->setGeometry(112, 56, 28, 21);
    for (int i = 0; i < 5; ++i)
        (new QPushButton(QStringLiteral("button"), &window))->setGeometry(8 + 72 * i, 88, 73, 19);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock,
                     [clock] { clock->setText(QTime::currentTime().toString()); });
    timer.start(500);
    window.show();
    return QApplication::exec();
}
