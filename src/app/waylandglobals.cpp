#include "waylandglobals.h"

#include "runtime/librarysymbol.h"

#include <dlfcn.h>

#include <cstdint>

namespace {

// libwayland-client's objects as plain pointers, so that building needs none of its headers.
using Connect = void *(*)(const char *);
using Disconnect = void (*)(void *);
using Roundtrip = int (*)(void *);
using MarshalFlags = void *(*)(void *, uint32_t, const void *, uint32_t, uint32_t, ...);
using ProxyVersion = uint32_t (*)(void *);
using AddListener = int (*)(void *, void (**)(), void *);
using DestroyProxy = void (*)(void *);

// The display's request for its registry, by its number in the core protocol.
constexpr uint32_t GetRegistry = 1;

void global(void *data, void *, uint32_t, const char *interface, uint32_t)
{
    static_cast<QByteArrayList *>(data)->append(QByteArray(interface));
}

void globalRemoved(void *, void *, uint32_t) { }

// The registry's two events, in the order the protocol gives them.
struct RegistryListener
{
    void (*global)(void *, void *, uint32_t, const char *, uint32_t);
    void (*globalRemove)(void *, void *, uint32_t);
};

} // namespace

QByteArrayList waylandGlobals()
{
    void *library
        = loadedLibrary("libwayland-client.so.0",
                        { "wl_display_connect", "wl_display_disconnect", "wl_display_roundtrip",
                          "wl_proxy_marshal_flags", "wl_proxy_get_version", "wl_proxy_add_listener",
                          "wl_proxy_destroy", "wl_registry_interface" });
    const auto connect = librarySymbol<Connect>(library, "wl_display_connect");
    const auto marshal = librarySymbol<MarshalFlags>(library, "wl_proxy_marshal_flags");
    const void *registryInterface = library ? dlsym(library, "wl_registry_interface") : nullptr;
    void *display = library ? connect(nullptr) : nullptr;
    QByteArrayList globals;
    if (display) {
        void *registry = marshal(
            display, GetRegistry, registryInterface,
            librarySymbol<ProxyVersion>(library, "wl_proxy_get_version")(display), 0, nullptr);
        if (registry) {
            RegistryListener listener { &global, &globalRemoved };
            // Cast as libwayland's own headers cast a listener of their own.
            librarySymbol<AddListener>(library, "wl_proxy_add_listener")(
                registry, reinterpret_cast<void (**)()>(&listener), &globals);
            librarySymbol<Roundtrip>(library, "wl_display_roundtrip")(display);
            librarySymbol<DestroyProxy>(library, "wl_proxy_destroy")(registry);
        }
        librarySymbol<Disconnect>(library, "wl_display_disconnect")(display);
    }
    // The library stays loaded: Qt's Wayland platform, where it is chosen, loads it again.
    return globals;
}
