#pragma once

namespace tarvik::platform::sound {

// Installs the player that plays .wav files through the desktop's default audio output, without
// waiting. A machine without an audio output plays nothing and says nothing.
void installSoundEffectPlayer();

} // namespace tarvik::platform::sound
