#pragma once

#include <QString>
#include <functional>

namespace tarvik::platform {

// Plays a sound file and returns at once. The program installs the desktop's player at start;
// without one (tests, a build without sound) nothing plays.
using SoundPlayer = std::function<void(const QString &file)>;

// Installs the player and gives back the one it replaces, so a test can put it back.
SoundPlayer installSoundPlayer(SoundPlayer player);
// Hands the file to the installed player; silent when there is none.
void playSoundAsync(const QString &file);

// The first file of `folder` whose name matches `pattern` ("*.wav", letter case ignored), in
// name order; "" when the folder is missing or holds none.
QString firstFileMatching(const QString &folder, const QString &pattern);

} // namespace tarvik::platform
