#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <functional>

class QEventLoop;

class QWindow;

// Places a top-level window, the frame its window manager puts around it included, by the
// rule given, which is handed the frame. On X the frame is what the window manager writes in
// _NET_FRAME_EXTENTS, which comes at no time a program can count on: asked for before the
// window is mapped where the window manager answers that (openbox, mutter), so that the
// window appears about where it belongs, and the window is placed again each time the window
// manager writes it, until it has written it for the window on the screen (KWin writes it
// only then), and once more at the window's first expose. Only the frame it writes counts,
// never the windows it is building the frame of, which stand half made for a while. Where
// the window manager writes no frame, or elsewhere than on X, the window is placed again at
// its first expose, with the frame Qt knows by then.
class FramedPlacement : public QObject, public QAbstractNativeEventFilter
{
public:
    using Rule = std::function<void(const QMargins &frame)>;

    // Before the window is shown, which must exist: asks the window manager for the frame
    // where it answers that.
    explicit FramedPlacement(QWindow *window);
    ~FramedPlacement() override;
    FramedPlacement(const FramedPlacement &) = delete;
    FramedPlacement &operator=(const FramedPlacement &) = delete;

    // Places the window with the frame it will get, where that is known, or with none and
    // again once it is.
    void place(Rule rule);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool placeWithWritten();

    QWindow *m_window;
    Rule m_place;
    // Whether the frame is known only once the window is exposed.
    bool m_byExpose = false;
    // Qt's X connection and the window's and the frame property's X ids, where the window
    // manager writes the frame.
    void *m_connection = nullptr;
    unsigned int m_id = 0;
    unsigned int m_extents = 0;
    bool m_filtering = false;
    // While the window manager answers a request for the frame before the window is mapped.
    QEventLoop *m_answer = nullptr;
};
