#include "display.h"

#include "heldstderr.h"
#include "oneline.h"
#include "scalefactor.h"
#include "waylandglobals.h"

#include <QApplication>

#include <xcb/xcb.h>
// The header names a field "explicit", a word C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char NoDisplay[] = "trefomat: žádný grafický displej: %s\n";
constexpr char PlatformUnusable[] = "trefomat: platformu Qt „%s“ nelze použít: %s\n";
constexpr char PlatformFailed[] = "trefomat: platformu Qt „%s“ se nepodařilo spustit%s\n";
constexpr char AvailablePlatforms[] = " (dostupné platformy: %s)";
constexpr char QtSaid[] = ": %s";
constexpr char NoScreen[] = ": nemá žádnou obrazovku";
constexpr char NoXNamed[] = "DISPLAY neudává žádný X server";
constexpr char XSilent[] = "X server „%s“ neodpovídá";
constexpr char NoWaylandNamed[] = "WAYLAND_DISPLAY neudává žádný kompozitor Waylandu";
constexpr char WaylandSilent[] = "kompozitor Waylandu „%s“ neodpovídá";
constexpr char NoRuntimeDir[] = "kompozitor Waylandu „%s“ nelze hledat bez XDG_RUNTIME_DIR";
constexpr char Separator[] = "; ";

QByteArray said(const char *format, const QByteArray &value)
{
    return QString::asprintf(format, inOneLine(value).constData()).toUtf8();
}

// Why the X server DISPLAY names cannot be used; nothing where it answers.
std::optional<QByteArray> whyNoX()
{
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty())
        return QByteArray(NoXNamed);
    xcb_connection_t *connection = xcb_connect(name.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answers)
        return std::nullopt;
    return said(XSilent, name);
}

bool socketAnswers(const QByteArray &path)
{
    sockaddr_un address {};
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::ranges::copy(path, address.sun_path);
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = client >= 0
        && connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (client >= 0)
        close(client);
    return answers;
}

// Why no Wayland compositor can be reached where libwayland looks for one; nothing where one
// answers. Asked for, Wayland is looked for as libwayland does without WAYLAND_DISPLAY too.
std::optional<QByteArray> whyNoWayland(bool asked)
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return std::nullopt;
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) {
        if (!asked)
            return QByteArray(NoWaylandNamed);
        name = "wayland-0";
    }
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return said(NoRuntimeDir, name);
        path = runtime + '/' + name;
    }
    if (socketAnswers(path))
        return std::nullopt;
    return said(WaylandSilent, name);
}

bool use(const QByteArray &platform)
{
    qputenv("QT_QPA_PLATFORM", platform);
    // The window is small enough to send as it is: shared memory would only add a
    // completion event, and a wake-up, for every repaint.
    if (platform == "xcb" && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return true;
}

// Whether the game, native on the compositor, gets a window frame that fits the desktop and
// has its boxes placed over its window: where the compositor draws its clients' frames
// itself (xdg-decoration, or KDE's own protocol, as KWin offers). Elsewhere X, where it
// answers, gives the desktop's frames and places the boxes. GNOME's mutter 48 does place
// dialogs over their window (xdg-dialog), and Qt 6.8 draws Adwaita's frame there, but its
// boxes stand 5 to 7 pixels off the window's centre, where on X they stand within one.
bool waylandFitsTheDesktop()
{
    // A socket handed over is the platform's to take, and only once.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return false;
    const QByteArrayList globals = waylandGlobals();
    return globals.contains("zxdg_decoration_manager_v1")
        || globals.contains("org_kde_kwin_server_decoration_manager");
}

bool chooseForTheUser()
{
    const std::optional<QByteArray> noX = whyNoX();
    const std::optional<QByteArray> noWayland = whyNoWayland(false);
    if (!noWayland && (noX || waylandFitsTheDesktop()))
        return use("wayland");
    if (!noX)
        return use("xcb");
    std::fprintf(stderr, NoDisplay, (*noX + Separator + *noWayland).constData());
    return false;
}

// The first usable of the platforms asked for, written as Qt reads them: "wayland;xcb",
// each name with its options after a colon. Platforms other than X and Wayland are Qt's to
// start.
bool chooseAmong(const QByteArray &asked)
{
    QByteArrayList reasons;
    for (const QByteArray &entry : asked.split(';')) {
        const QByteArray name = entry.split(':').constFirst().toLower();
        if (name.isEmpty())
            continue;
        std::optional<QByteArray> why;
        if (name == "xcb")
            why = whyNoX();
        else if (name.startsWith("wayland"))
            why = whyNoWayland(true);
        if (!why)
            return use(entry);
        reasons << *why;
    }
    if (reasons.isEmpty())
        return use(asked);
    std::fprintf(stderr, PlatformUnusable, inOneLine(asked).constData(),
                 reasons.join(Separator).constData());
    return false;
}

// Qt's message handler is a plain function, given no object of ours: this is where it finds
// the hold on what the start says, which it ends where the platform fails. The one piece of
// state the program keeps outside an object, it is set only while the application is made.
HeldStderr *&heldStart()
{
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): as said above.
    static HeldStderr *held = nullptr;
    return held;
}

// The one line alone, whatever Qt and its plugins said before it.
[[noreturn]] void endAsPlatformFailed(const QByteArray &why)
{
    if (HeldStderr *held = heldStart())
        held->end();
    std::fprintf(stderr, PlatformFailed, inOneLine(qgetenv("QT_QPA_PLATFORM")).constData(),
                 why.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Where the platform cannot start, Qt ends with a page of advice and an abort; the game ends
// with its line and status 1. What Qt says of its platform plugins while it looks for one
// that starts, the line says better.
void answerPlatformFailure(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type != QtFatalMsg) {
        if (qstrcmp(context.category, "qt.qpa.plugin") != 0)
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(type, context, message).toUtf8().constData());
        return;
    }
    const QString listed = QStringLiteral("Available platform plugins are: ");
    const qsizetype list = message.indexOf(listed);
    QByteArray why;
    if (list >= 0) {
        QString names = message.mid(list + listed.size()).trimmed();
        if (names.endsWith(u'.'))
            names.chop(1);
        why = said(AvailablePlatforms, names.toUtf8());
    } else {
        why = said(QtSaid, message.trimmed().toUtf8());
    }
    endAsPlatformFailed(why);
}

// A key held down is one press: with detectable auto-repeat the X server sends no release
// until the key is let go, where Qt would take some of the repeats for new presses. Only on
// Qt's X platform: others, offscreen among them, may hold an X connection of another kind.
void setUpX(QGuiApplication &application)
{
    const auto *x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const unsigned int flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie
        = xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    xcb_discard_reply(connection, cookie.sequence);
    xcb_flush(connection);
}

} // namespace

bool chooseDisplay()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    return asked.isEmpty() ? chooseForTheUser() : chooseAmong(asked);
}

std::unique_ptr<QApplication> startApplication(int &argc, char *argv[], HeldStderr &start)
{
    // Qt takes its own options out of the arguments; made anew, it is given them again.
    const std::vector<char *> arguments(argv, argv + argc + 1);
    const int count = argc;
    heldStart() = &start;
    qInstallMessageHandler(answerPlatformFailure);
    auto application = std::make_unique<QApplication>(argc, argv);
    if (const std::optional<QByteArray> bounded = boundScreenScale()) {
        sayLine(*bounded);
        // Made anew, Qt says again what it said the first time, and on Qt 6.8 also that the
        // rounding policy of QT_SCALE_FACTOR_ROUNDING_POLICY comes too late, though the
        // policy first set still holds: what it said the first time stands.
        HeldStderr again;
        application.reset();
        std::ranges::copy(arguments, argv);
        argc = count;
        application = std::make_unique<QApplication>(argc, argv);
        again.end();
    }
    qInstallMessageHandler(nullptr);
    // Some start without any screen, the frame buffer's where it finds none, and Qt would
    // abort at the first window.
    if (QGuiApplication::screens().isEmpty())
        endAsPlatformFailed(NoScreen);
    heldStart() = nullptr;
    setUpX(*application);
    return application;
}
