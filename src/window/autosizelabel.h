#pragma once

#include <QLabel>
#include <QRect>

// A label that sizes itself to its text. It never gets smaller than the box it was placed
// in, so short texts keep their alignment within that box, and it grows to the right when
// a text needs more room, keeping its left edge.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    AutoSizeLabel(const QString &text, const QRect &box, QWidget *parent);

    // Hides QLabel::setText, which is not virtual, so that every text set through an
    // AutoSizeLabel refits the label.
    void setText(const QString &text);
    // Whether every new text is also announced to assistive technology, where Qt can.
    void setAnnouncesChanges(bool announces) { m_announces = announces; }

protected:
    bool event(QEvent *event) override;

private:
    void fitText();

    QRect m_box;
    bool m_announces = false;
};
