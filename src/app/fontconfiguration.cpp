#include "fontconfiguration.h"

#include "heldstderr.h"
#include "log/trefomatlog.h"
#include "oneline.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr char NamedFile[] = "FONTCONFIG_FILE";
// A distribution's configuration runs to some kilobytes, with its rules in files of their
// own; a file this large is no configuration.
constexpr qint64 LargestFile = qint64(16) << 20;

constexpr char NotUsed[]
    = "trefomat: FONTCONFIG_FILE „%1“ %2, hra bere výchozí nastavení fontconfigu";
constexpr char Missing[] = "nelze najít ani číst";
constexpr char NoFile[] = "není obyčejný soubor";
constexpr char Empty[] = "je prázdný";
constexpr char TooLarge[] = "je větší než 16 MiB";
constexpr char NotRead[] = "nelze načíst";
constexpr char FontconfigSaid[] = ": ";

// fontconfig's own configuration where it finds none: the system's fonts and the user's,
// cached in the user's cache folder.
constexpr char Fallback[] = "<fontconfig><dir>/usr/share/fonts</dir><dir prefix=\"xdg\">fonts</dir>"
                            "<cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";

// fontconfig adds cache folders of its own, with a warning, to a configuration that names
// none; such a configuration stays fontconfig's to complete.
bool namesCacheFolders(FcConfig *config)
{
    FcStrList *folders = FcConfigGetCacheDirs(config);
    const bool any = folders && FcStrListNext(folders);
    FcStrListDone(folders);
    return any;
}

// The file fontconfig would read first, found as fontconfig finds it; empty where there is
// none it can read.
QByteArray firstFile(FcConfig *config)
{
    FcChar8 *file = FcConfigGetFilename(config, nullptr);
    QByteArray path(reinterpret_cast<const char *>(file));
    FcStrFree(file);
    return path;
}

// Why the file is no configuration to read; nothing where it may be read.
std::optional<QByteArray> whyUnfit(const QByteArray &path)
{
    struct stat status
    {
    };
    if (path.isEmpty() || stat(path.constData(), &status) != 0)
        return QByteArray(Missing);
    if (!S_ISREG(status.st_mode))
        return QByteArray(NoFile);
    if (status.st_size == 0)
        return QByteArray(Empty);
    if (status.st_size > LargestFile)
        return QByteArray(TooLarge);
    return std::nullopt;
}

// Loads the file, holding back what fontconfig says of it: where it cannot be loaded, why,
// with the first thing fontconfig said; where it can, fontconfig's warnings are its own to
// give.
std::optional<QByteArray> whyNotLoaded(FcConfig *config)
{
    const QByteArray path = firstFile(config);
    if (std::optional<QByteArray> why = whyUnfit(path))
        return why;
    HeldStderr held;
    const bool loaded
        = FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(path.constData()), FcTrue);
    const QByteArray said = held.end();
    if (!loaded) {
        const QByteArray first = said.trimmed().split('\n').constFirst();
        return first.isEmpty() ? QByteArray(NotRead)
                               : NotRead + QByteArray(FontconfigSaid) + inOneLine(first);
    }
    std::fwrite(said.constData(), 1, std::size_t(said.size()), stderr);
    return std::nullopt;
}

QByteArray notUsed(const QByteArray &named, const QByteArray &why)
{
    return QString::fromUtf8(NotUsed)
        .arg(QString::fromUtf8(inOneLine(named)), QString::fromUtf8(why))
        .toUtf8();
}

// The configuration loaded: the one named, or else fontconfig's defaults; the line saying
// that the one named is not used.
std::optional<QByteArray> load(FcConfig *&config)
{
    const QByteArray named = qgetenv(NamedFile);
    std::optional<QByteArray> why = whyNotLoaded(config);
    if (!why)
        return std::nullopt;
    std::optional<QByteArray> said;
    if (!named.isEmpty()) {
        said = notUsed(named, *why);
        qunsetenv(NamedFile);
        FcConfigDestroy(config);
        config = FcConfigCreate();
        why = whyNotLoaded(config);
    }
    if (why) {
        qCDebug(lcTrefomat) << "fontconfig's own configuration cannot be read:" << *why
                            << "; the fonts are looked for where fontconfig looks without one";
        FcConfigDestroy(config);
        config = FcConfigCreate();
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(Fallback),
                                       FcFalse);
    }
    return said;
}

} // namespace

std::optional<QByteArray> loadFontConfiguration()
{
    const QByteArray named = qgetenv(NamedFile);
    // fontconfig reads FC_DEBUG only where it loads the configuration itself; what it would
    // load first still has to be a file it can read.
    if (std::getenv("FC_DEBUG")) {
        qCDebug(lcTrefomat) << "FC_DEBUG is set: fontconfig loads its configuration itself";
        FcConfig *config = FcConfigCreate();
        const std::optional<QByteArray> why
            = named.isEmpty() ? std::nullopt : whyUnfit(firstFile(config));
        FcConfigDestroy(config);
        if (!why)
            return std::nullopt;
        qunsetenv(NamedFile);
        return notUsed(named, *why);
    }
    FcConfig *config = FcConfigCreate();
    if (!config)
        return std::nullopt;
    std::optional<QByteArray> said = load(config);
    if (config && namesCacheFolders(config) && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    else
        qCDebug(lcTrefomat) << "fontconfig completes the configuration and loads it itself";
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
    return said;
}
