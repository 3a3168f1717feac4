#pragma once

#include <QAccessibleWidget>

class GuessEdit;

// What a screen reader sees of the entry field, as Qt's own line edit interface shows it,
// but for the text's attributes: Qt reports an empty run of them at every offset, from
// which Orca puts together the line it speaks, and leaves the last character out. The
// field has no formatting, so its whole text is one run.
// Any offset is taken, and clamped to the text; a range given backwards holds nothing.
// Only the characters near the cursor have a place: the field cannot show the others.
class GuessEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    // The most characters assistive technology may write in one call; a longer text is
    // refused. Each character can take three bytes on the bus, and a message of 63 MiB
    // or more stops Qt's bus connection reading for good; this stays below.
    static constexpr qsizetype WrittenAtMost = 20'000'000;

    explicit GuessEditAccessible(GuessEdit *edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // The character at an offset, to the fraction of a pixel; at the end of the text, one
    // pixel wide where the next would stand: where the cursor is, for a magnifier to follow.
    QRectF characterPlace(int offset) const;
    // The characters from start up to end, in one layout and to the fraction of a pixel:
    // what Qt's bridge would put together from characterRect() once for every offset of
    // the range. Empty where none of them has a place.
    QRectF rangeRect(int startOffset, int endOffset) const;

private:
    GuessEdit *edit() const;
    int clamped(int offset) const;
};
