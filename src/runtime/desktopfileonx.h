#pragma once

class QWindow;

// Names the application's desktop entry on the window's X window, before it is mapped, as
// the desktops read it there: KDE's task manager from _KDE_NET_WM_DESKTOP_FILE, GNOME from
// _GTK_APPLICATION_ID, to match the window with its launcher and icon. Nothing elsewhere
// than on X, where Wayland's application id says it.
void nameDesktopFileOnX(QWindow *window);
