/*
 * Turns fuzzer bytes into accessibility calls on one long-lived window. The first bytes set the
 * entry's text; the rest are read as a series of calls, where a selector byte picks the entry's
 * text interface, its editable interface, or a child of the window, and the bytes after it supply
 * the arguments. Checks compare lengths, cursor and selection with what the field holds, and abort
 * on a mismatch so that the fuzzer keeps the input. Reading, selecting and scrolling must leave
 * the length as it was, while an edit may add no more than the text it was given.
 */
#include "widgets/guessedit.h"
#include "window/form1.h"

#include <QAccessible>
#include <QApplication>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Arbitrary calls, with arbitrary offsets and texts, into every interface the window shows
// to assistive technology. The sanitizers catch an overflow; the checks, a field padded or
// grown by more than was put in, or a text or place for what the field does not hold.
namespace {

// Aborts rather than asserts, so that the check also holds in builds with NDEBUG; libFuzzer
// reports the abort as a crash.
void check(bool holds)
{
    if (!holds)
        std::abort();
}

// Reads the input a piece at a time; past its end, zeros.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_at >= m_size; }

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    // The extremes and their neighbours more often than chance would give them.
    int offset()
    {
        static constexpr int Extremes[]
            = { INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 2, INT_MAX - 1, INT_MAX };
        const std::uint8_t kind = byte();
        // A kind of 17 gives 17 % 9 = 8, so INT_MAX. Once the input is used up the kind is 0, and
        // every further offset is INT_MIN.
        if (kind < 64)
            return Extremes[kind % std::size(Extremes)];
        // Half of the kinds give small offsets, where a short text has its ends: 64 becomes -64
        // and 191 becomes 63.
        if (kind < 192)
            return kind - 128;
        // The last quarter builds any int from four more bytes, the first one highest. The bits
        // are copied, so values above INT_MAX come out negative.
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i)
            raw = raw << 8 | byte();
        int value = 0;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }

    QString text()
    {
        const std::size_t length = std::min<std::size_t>(byte(), m_size - std::min(m_at, m_size));
        // Malformed UTF-8 becomes replacement characters instead of failing, so any bytes make a
        // text. Its size can differ from the byte count.
        const QString text
            = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_at), qsizetype(length));
        m_at += length;
        return text;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Both offsets are drawn before the call is chosen, whether or not it uses them. No call here
// edits the text, so the count taken first bounds all that is checked afterwards.
void callText(QAccessibleTextInterface *text, Input &input)
{
    const int count = text->characterCount();
    const int start = input.offset();
    const int end = input.offset();
    switch (input.byte() % 9) {
    case 0:
        check(text->text(start, end).size() <= count);
        break;
    case 1:
        text->setSelection(0, start, end);
        break;
    case 2:
        text->addSelection(start, end);
        break;
    case 3:
        text->setCursorPosition(start);
        break;
    case 4:
        // Nothing stands outside the text, so its rectangle must be null. The place right after
        // the last character, start == count, is left unchecked.
        if (start < 0 || start > count)
            check(text->characterRect(start).isNull());
        break;
    case 5:
        text->offsetAtPoint(QPoint(start, end));
        break;
    case 6:
        text->scrollToSubstring(start, end);
        break;
    case 7: {
        int from = 0;
        int to = 0;
        text->attributes(start, &from, &to);
        break;
    }
    default:
        text->removeSelection(input.byte() % 2);
        break;
    }
    check(text->characterCount() == count);
    const int cursor = text->cursorPosition();
    check(cursor >= 0 && cursor <= count);
    // Both ends start at 0, so the check below also passes where the interface leaves them
    // untouched.
    int selectionStart = 0;
    int selectionEnd = 0;
    text->selection(0, &selectionStart, &selectionEnd);
    check(0 <= selectionStart && selectionStart <= selectionEnd && selectionEnd <= count);
}

// Bounds how far each edit may grow the field. With 5 characters in it and a text of 3, an
// insertion or replacement may leave at most 8, a deletion at most 5, and setting the value at
// most 3.
void callEditableText(QAccessibleInterface *accessible, Input &input)
{
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    const int count = accessible->textInterface()->characterCount();
    const int start = input.offset();
    const int end = input.offset();
    const QString text = input.text();
    switch (input.byte() % 4) {
    case 0:
        editable->deleteText(start, end);
        check(accessible->textInterface()->characterCount() <= count);
        return;
    case 1:
        editable->insertText(start, text);
        break;
    case 2:
        editable->replaceText(start, end, text);
        break;
    default:
        accessible->setText(QAccessible::Value, text);
        check(accessible->textInterface()->characterCount() <= text.size());
        return;
    }
    check(accessible->textInterface()->characterCount() <= count + text.size());
}

void callAnyInterface(QAccessibleInterface *accessible, Input &input)
{
    const int x = input.offset();
    const int y = input.offset();
    switch (input.byte() % 6) {
    case 0:
        accessible->childAt(x, y);
        break;
    case 1:
        // A child may be missing inside the range, but none may turn up outside it.
        check(!accessible->child(x) || (x >= 0 && x < accessible->childCount()));
        break;
    case 2:
        accessible->rect();
        accessible->state();
        break;
    case 3:
        for (QAccessible::Text t :
             { QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help })
            accessible->text(t);
        break;
    case 4:
        if (QAccessibleActionInterface *actions = accessible->actionInterface())
            actions->actionNames();
        break;
    default:
        accessible->relations();
        break;
    }
}

// One window for all inputs, as a screen reader meets it: made anew for each, it would
// cost the fuzzer most of its time.
Form1 *form = nullptr;

} // namespace

// libFuzzer calls this once, before the first input. The platform must be set before the
// application is made, because Qt chooses it there.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    form = new Form1;
    form->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input input(data, size);
    // The window carries over from the input before, so its text and then its selection are set
    // anew; otherwise a failure could depend on earlier inputs.
    form->Text1->setText(input.text());
    form->Text1->deselect();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
    QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(form->Text1);
    // Each round takes at least the selector byte, so the loop ends for every input.
    while (!input.atEnd()) {
        const std::uint8_t which = input.byte();
        if (which < 96) {
            callText(entry->textInterface(), input);
        } else if (which < 192) {
            callEditableText(entry, input);
        } else {
            // The modulus is one more than the number of children, so the first index past the end
            // comes up too. With 5 children, 197 % 6 = 5 names none of them, and the window itself
            // is used.
            QAccessibleInterface *control = window->child(which % (window->childCount() + 1));
            callAnyInterface(control ? control : window, input);
        }
    }
    return 0;
}
