// Game sounds under the player's "sounds" switch of the game data, read at the moment of the call.
#pragma once

#include <string>

namespace screenkit {

// True exactly when the game data's "sounds" is boolean true.
bool soundOn();
// Plays a sound effect (asset path without extension) when sound is on.
void playGameSound(const std::string& name);

}  // namespace screenkit
