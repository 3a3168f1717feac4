#pragma once

#include <QAccessibleWidget>

class AutoSizeLabel;

// What a screen reader sees of a label in the status bar: its text for its name, as any
// label's, and through the text interface as well, by which Orca 48 reads the labels of a
// status bar back; a label without one it passes over. Read only, without a cursor or a
// selection; the whole text is one run without attributes. Only the characters laid out
// from its beginning have a place: the label cannot show the others.
class StatusLineAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit StatusLineAccessible(AutoSizeLabel *label);

    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    AutoSizeLabel *label() const;
    int clamped(int offset) const;
};
