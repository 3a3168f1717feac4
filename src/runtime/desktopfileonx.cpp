/*
 * Stores the application's desktop file name on an X11 window as two UTF-8 properties. It does
 * nothing unless there is a window, a name and a live xcb connection.
 */
#include "desktopfileonx.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Waits for the server's answer. The reply is malloc'ed by xcb, so free has to release it; without
// one the atom is None.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void nameDesktopFileOnX(QWindow *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QByteArray name = QGuiApplication::desktopFileName().toUtf8();
    if (!window || QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection()
        || name.isEmpty())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t text = atom(connection, "UTF8_STRING");
    // The 8 is bits per element, so the length counts bytes.
    for (const char *property : { "_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID" })
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                            atom(connection, property), text, 8, uint32_t(name.size()),
                            name.constData());
    // The changes are only queued until the connection is flushed.
    xcb_flush(connection);
}
