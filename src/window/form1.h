#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <memory>

class AutoSizeLabel;
class FramedPlacement;
class GuessEdit;
class HiddenLabel;
class QLabel;
class QPushButton;
class QTimer;

// The game's only window. The handlers work on its controls directly; the window itself
// knows none of them and only announces its own two events.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Runs the load handler, then shows the window centred on its screen.
    void open();

    // In tab order; the hidden labels come last and lie beneath the others.
    QLabel *const Label1;
    AutoSizeLabel *const Hlaska1;
    GuessEdit *const Text1;
    QPushButton *const Command1;
    QPushButton *const Command2;
    QPushButton *const Command3;
    QPushButton *const Command4;
    AutoSizeLabel *const Label3;
    AutoSizeLabel *const Label4;
    QPushButton *const Command5;
    HiddenLabel *const Cislo1;
    HiddenLabel *const Label5;
    HiddenLabel *const Label2;
    QTimer *const Timer1;

signals:
    void Load();
    void Unload();

private:
    void placeCentred(const QMargins &frame);
    void drawUnseen();
    void askDesktopForContrast();
    void useDesktopColoursWhereAsked();

    QColor m_background;
    std::unique_ptr<FramedPlacement> m_placement;
    bool m_contrastAsked = false;
    bool m_highContrastAsked = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
