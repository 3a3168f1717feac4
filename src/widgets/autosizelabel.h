#pragma once

#include <QLabel>
#include <QRect>

// A label that sizes itself to its text. It never gets smaller than the box it was placed
// in, so short texts keep their alignment within that box, and it grows to the right when
// a text needs more room, keeping its left edge. However long its text, it lays it out
// once to measure it and draws only what can be seen of it.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT

public:
    AutoSizeLabel(const QString &text, const QRect &box, QWidget *parent);

    // Hides QLabel::setText, which is not virtual, so that every text set through an
    // AutoSizeLabel refits the label.
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Every text set, the same text again included.
    void textSet(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitText();
    QSize textSize() const;
    QSize measureText() const;
    QString visiblePart() const;

    QRect m_box;
    mutable QSize m_textSize;
};
