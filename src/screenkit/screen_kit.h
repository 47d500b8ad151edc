// What every screen of the game shares; a new screen includes this header and copies nothing:
// the palette and fonts, the content-scene builder and the fading scene change, game sounds under
// the player's switch, height-relative scaling, and the hit burst and rising reward.
#pragma once

#include "screenkit/effects.h"
#include "screenkit/display_text.h"
#include "screenkit/game_sound.h"
#include "screenkit/layout.h"
#include "screenkit/palette.h"
#include "screenkit/scene_flow.h"
