/*
 * Looks up the saved switch for each effect, so a changed setting applies from the next sound.
 */
#include "screenkit/game_sound.h"

#include "data/data_external_user.h"
#include "kit/util/sound.h"

namespace screenkit {

bool soundOn() {
    return DataExternalUser::getInstance()->getBool("sounds");
}

void playGameSound(const std::string& name) {
    vrk::playSoundEffect(name, soundOn());
}

}  // namespace screenkit
