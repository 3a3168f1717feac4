#pragma once

#include <QByteArrayList>

// The interfaces the Wayland compositor that WAYLAND_DISPLAY names offers its clients, by
// their protocol names ("zxdg_decoration_manager_v1"); none where it cannot be reached.
// libwayland-client is loaded for the question alone, so that a game on X never needs it.
QByteArrayList waylandGlobals();
