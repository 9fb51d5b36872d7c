/*
 * Keeps one process-wide player that installSoundPlayer exchanges and playSoundAsync calls, and
 * finds a sound file by name pattern.
 */
#include "platform/Sound.h"

#include <QDir>

namespace tarvik::platform {

namespace {
SoundPlayer &installedPlayer() {
    static SoundPlayer player;
    return player;
}
} // namespace

SoundPlayer installSoundPlayer(SoundPlayer player) {
    // The parameter now holds the former player, empty on the first call.
    std::swap(installedPlayer(), player);
    return player;
}

void playSoundAsync(const QString &file) {
    if (installedPlayer())
        installedPlayer()(file);
}

QString firstFileMatching(const QString &folder, const QString &pattern) {
    const QDir dir(folder);
    // QDir takes an empty path as the current directory, hence the separate test.
    if (folder.isEmpty() || !dir.exists())
        return {};
    const QStringList names =
        dir.entryList({pattern}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : dir.filePath(names.constFirst());
}

} // namespace tarvik::platform
