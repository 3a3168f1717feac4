#include "display.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The header names a field "explicit", a word C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool xAnswers()
{
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    xcb_connection_t *connection = xcb_connect(name, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The socket a Wayland client connects to, as libwayland finds it.
bool waylandAnswers()
{
    if (std::getenv("WAYLAND_SOCKET"))
        return true;
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return false;
    QByteArray path(name);
    if (!path.startsWith('/')) {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime)
            return false;
        path = QByteArray(runtime) + '/' + path;
    }
    sockaddr_un address {};
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = client >= 0
        && connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (client >= 0)
        close(client);
    return answers;
}

const char *platformFor(const QByteArray &chosen)
{
    const bool x = (chosen.isEmpty() || chosen == "xcb") && xAnswers();
    if (x)
        return "xcb";
    if ((chosen.isEmpty() || chosen.startsWith("wayland")) && waylandAnswers())
        return chosen.isEmpty() ? "wayland" : chosen.constData();
    return nullptr;
}

} // namespace

bool chooseDisplay()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // Any other platform is the user's to make work; Qt says what is wrong with it.
    if (!chosen.isEmpty() && chosen != "xcb" && !chosen.startsWith("wayland"))
        return true;
    const char *platform = platformFor(chosen);
    if (!platform) {
        std::fprintf(stderr,
                     "trefomat: no graphical display found: no X server answers on DISPLAY "
                     "(\"%s\") and no Wayland compositor on WAYLAND_DISPLAY (\"%s\")\n",
                     qgetenv("DISPLAY").constData(), qgetenv("WAYLAND_DISPLAY").constData());
        return false;
    }
    qputenv("QT_QPA_PLATFORM", platform);
    // The window is small enough to send as it is: shared memory would only add a
    // completion event, and a wake-up, for every repaint.
    if (qstrcmp(platform, "xcb") == 0 && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return true;
}

// A key held down is one press: with detectable auto-repeat the X server sends no release
// until the key is let go, where Qt would take some of the repeats for new presses.
void setUpX(QGuiApplication &application)
{
    const auto *x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const unsigned int flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie
        = xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_discard_reply(connection, cookie.sequence);
    xcb_flush(connection);
}
