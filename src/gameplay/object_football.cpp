/*
 * Sets the ball's texture from the stored selection, then sizes the ball by width; assembleSkin
 * alone swaps the image without scaling it again.
 */
#include "gameplay/object_football.h"

#include <string>

#include "data/data_external_user.h"
#include "screenkit/layout.h"

void ObjectFootball::assembleSkin() {
    const int index = DataExternalUser::getInstance()->getItemsInt("index_ball");
    setTexture("items/ball_" + std::to_string(index) + ".png");
}

void ObjectFootball::assemble() {
    assembleSkin();
    // Three quarters of a platform's width.
    screenkit::scaleToParentHeight(this, 0.045f * 0.75f, screenkit::Side::Width);
}
