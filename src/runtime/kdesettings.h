#pragma once

#include <QString>

#include <optional>

// A setting of KDE Plasma's, as its configuration library reads it: a key in a group of a
// configuration file, the user's own ($XDG_CONFIG_HOME, else ~/.config) over the system's
// ($XDG_CONFIG_DIRS, else /etc/xdg). None where no file sets it.
std::optional<QString> kdeSetting(const QString &file, const QString &group, const QString &key);

// A notification event's setting: the user's in the configuration as above, else the one
// the desktop installs with the event (knotifications6 or knotifications5 in
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share).
std::optional<QString> kdeNotificationSetting(const QString &component, const QString &event,
                                              const QString &key);

// Whether a KDE setting that is true or false reads true; its default where it is unset.
bool kdeTrue(const std::optional<QString> &setting, bool unset);
