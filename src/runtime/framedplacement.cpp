#include "framedplacement.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Long enough for a window manager on a busy machine, short enough that one that lists the
// request and ignores it costs the player little.
constexpr int AnswerWithin = 1000;

template<typename Reply> std::unique_ptr<Reply, decltype(&std::free)> owned(Reply *reply)
{
    return { reply, &std::free };
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const auto reply
        = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// What the window manager lists as supported; nothing without a window manager.
std::vector<xcb_atom_t> supported(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t list = atom(connection, "_NET_SUPPORTED");
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, list, XCB_ATOM_ATOM, 0, UINT32_MAX / 4),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return { atoms, atoms + (xcb_get_property_value_length(reply.get()) / 4) };
}

bool lists(const std::vector<xcb_atom_t> &atoms, xcb_atom_t wanted)
{
    return std::ranges::find(atoms, wanted) != atoms.cend();
}

// Left, right, top and bottom, as the window manager writes them; none before it has.
std::optional<QMargins> written(xcb_connection_t *connection, xcb_window_t window,
                                xcb_atom_t extents)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

void askForExtents(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                   xcb_atom_t request)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

FramedPlacement::FramedPlacement(QWindow *window)
    : m_window(window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    auto *connection
        = x11 && QGuiApplication::platformName() == u"xcb" ? x11->connection() : nullptr;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = connection ? rootOf(connection, id) : xcb_window_t(XCB_WINDOW_NONE);
    const std::vector<xcb_atom_t> atoms
        = root ? supported(connection, root) : std::vector<xcb_atom_t>();
    const xcb_atom_t extents = connection ? atom(connection, "_NET_FRAME_EXTENTS") : 0;
    if (!lists(atoms, extents)) {
        m_byExpose = true;
        return;
    }
    m_connection = connection;
    m_id = id;
    m_extents = extents;
    qGuiApp->installNativeEventFilter(this);
    m_filtering = true;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (lists(atoms, request)) {
        // Only the window's own events while the window manager answers: no input reaches
        // a window before it is placed.
        QEventLoop answer;
        m_answer = &answer;
        QTimer::singleShot(AnswerWithin, &answer, &QEventLoop::quit);
        askForExtents(connection, root, id, request);
        answer.exec(QEventLoop::ExcludeUserInputEvents);
        m_answer = nullptr;
    }
}

void FramedPlacement::place(Rule rule)
{
    m_place = std::move(rule);
    m_window->installEventFilter(this);
    if (m_byExpose || !placeWithWritten())
        m_place(QMargins());
}

FramedPlacement::~FramedPlacement()
{
    if (m_filtering)
        qGuiApp->removeNativeEventFilter(this);
}

bool FramedPlacement::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (change->window != m_id || change->atom != m_extents)
        return false;
    if (m_answer)
        m_answer->quit();
    else if (m_place && m_filtering)
        placeWithWritten();
    return false;
}

// With each frame the window manager writes until it has written one for the window on the
// screen: what it answers before then is a guess (openbox guesses a resize handle that a box
// of fixed size does not get), and one of no size is what a window manager whose frames
// another program draws, mutter 48, writes before that program has made the frame.
bool FramedPlacement::placeWithWritten()
{
    const std::optional<QMargins> frame
        = written(static_cast<xcb_connection_t *>(m_connection), m_id, m_extents);
    if (!frame)
        return false;
    if (!frame->isNull() && m_window->isVisible() && m_filtering) {
        qGuiApp->removeNativeEventFilter(this);
        m_filtering = false;
    }
    m_place(*frame);
    return true;
}

bool FramedPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // Once more when the window is first on the screen: a window manager that placed the
    // window its own way meanwhile, as KWin on a machine under heavy load has, is told again.
    if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
        m_window->removeEventFilter(this);
        if (m_byExpose)
            m_place(m_window->frameMargins());
        else
            placeWithWritten();
    }
    return QObject::eventFilter(watched, event);
}
