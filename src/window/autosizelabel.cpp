#include "autosizelabel.h"

#include <QAccessible>

#include <algorithm>

AutoSizeLabel::AutoSizeLabel(const QString &text, const QRect &box, QWidget *parent)
    : QLabel(parent)
    , m_box(box)
{
    // Labels may repeat the player's text, which must never be read as markup.
    setTextFormat(Qt::PlainText);
    setGeometry(m_box);
    setText(text);
}

// Measuring a text loads its font, which can wait until the label is first shown: the game
// greets the player before its window appears.
bool AutoSizeLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        fitText();
    return QLabel::event(event);
}

void AutoSizeLabel::setText(const QString &text)
{
    // QLabel tells assistive technology of a new text, but not of the same text set again,
    // and the same answer twice is news to a player who cannot see the label.
    const bool unchanged = text == this->text();
    QLabel::setText(text);
    if (isVisible())
        fitText();
    if (unchanged && accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (m_announces) {
        QAccessibleAnnouncementEvent announcement(this, text);
        QAccessible::updateAccessibility(&announcement);
    }
#endif
}

void AutoSizeLabel::fitText()
{
    const QSize needed = sizeHint();
    setGeometry(m_box.left(), m_box.top(),
                std::clamp(needed.width(), m_box.width(), QWIDGETSIZE_MAX),
                std::clamp(needed.height(), m_box.height(), QWIDGETSIZE_MAX));
}
