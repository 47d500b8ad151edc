// Sounds under the one on/off switch. Names are asset paths without extension; every file is an MP3.
// Callers pass as enabled whether the game data's "sounds" is exactly true; these never read it.
#pragma once

#include <string>

namespace vrk {

// name + ".mp3"
std::string getFullPathForSound(const std::string& name);
// Once, no loop, pitch 1, pan 0, gain 1; nothing at all when enabled is false.
void playSoundEffect(const std::string& name, bool enabled);
// Looping; nothing at all when enabled is false.
void playSoundBackground(const std::string& name, bool enabled);
void preloadSoundEffect(const std::string& name);
void preloadSoundBackground(const std::string& name);

}  // namespace vrk
