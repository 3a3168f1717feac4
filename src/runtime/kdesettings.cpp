#include "kdesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace {

// Plasma's configuration files run to some kilobytes; a file this large is none of them.
constexpr qint64 LargestFile = qint64(1) << 20;

QStringList folders(const char *variable, const QString &otherwise)
{
    const QString listed = qEnvironmentVariable(variable);
    return (listed.isEmpty() ? otherwise : listed).split(u':', Qt::SkipEmptyParts);
}

QString userConfig()
{
    const QString set = qEnvironmentVariable("XDG_CONFIG_HOME");
    return set.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : set;
}

// The key's value in the group of one file; the last line that sets it counts. Only a
// regular file is read: opening a FIFO would wait for a writer, and a device such as
// /dev/zero has no end, both on the window's thread at a guess.
std::optional<QString> readIn(const QString &path, const QString &group, const QString &key)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > LargestFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream lines(&file);
    const QString header = u'[' + group + u']';
    bool inGroup = false;
    std::optional<QString> value;
    QString line;
    while (lines.readLineInto(&line)) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == header;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0 && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

// The first file of the list that sets the key.
std::optional<QString> firstSetting(const QStringList &paths, const QString &group,
                                    const QString &key)
{
    for (const QString &path : paths)
        if (std::optional<QString> value = readIn(path, group, key))
            return value;
    return std::nullopt;
}

QStringList configFiles(const QString &file)
{
    QStringList paths { userConfig() + u'/' + file };
    for (const QString &folder : folders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        paths << folder + u'/' + file;
    return paths;
}

} // namespace

std::optional<QString> kdeSetting(const QString &file, const QString &group, const QString &key)
{
    return firstSetting(configFiles(file), group, key);
}

std::optional<QString> kdeNotificationSetting(const QString &component, const QString &event,
                                              const QString &key)
{
    const QString file = component + QStringLiteral(".notifyrc");
    QStringList paths = configFiles(file);
    for (const QString &folder :
         folders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        for (const char *notifications : { "/knotifications6/", "/knotifications5/" })
            paths << folder + QLatin1String(notifications) + file;
    return firstSetting(paths, QStringLiteral("Event/") + event, key);
}

bool kdeTrue(const std::optional<QString> &setting, bool unset)
{
    if (!setting)
        return unset;
    const QString value = setting->toLower();
    return value == u"true" || value == u"on" || value == u"yes" || value == u"1";
}
