#pragma once

#include <QByteArray>

#include <optional>

// One schema of the desktop's settings, read through GSettings from GIO, which is loaded the
// first time and stays: GIO cannot be unloaded once its types are registered. A schema that
// is not installed, a key it lacks or one of another type than asked for reads as nothing,
// where GSettings would abort or warn. The settings are kept, so that the desktop's changes
// to them reach them through the event loop of the thread that made them.
class DesktopSettings
{
public:
    explicit DesktopSettings(const char *schema);
    ~DesktopSettings();
    DesktopSettings(const DesktopSettings &) = delete;
    DesktopSettings &operator=(const DesktopSettings &) = delete;

    std::optional<bool> boolean(const char *key) const;
    std::optional<QByteArray> string(const char *key) const;

private:
    bool hasKey(const char *key, const char *type) const;

    QByteArray m_schemaName;
    void *m_gio = nullptr;
    void *m_schema = nullptr; // GSettingsSchema
    void *m_settings = nullptr; // GSettings
};
