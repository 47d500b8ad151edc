/*
 * Picks the ball's texture from the stored selection, then scales it to the parent's height, in
 * that order because the scale depends on the texture's width.
 */
#include "gameplay/object_football.h"

#include <string>

#include "data/data_external_user.h"

ObjectFootball* ObjectFootball::create() {
    auto* p = new (std::nothrow) ObjectFootball();
    if (p && p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ObjectFootball::init() {
    return eng::Sprite::init();
}

void ObjectFootball::assembleSkin() {
    const int index = DataExternalUser::getInstance()->getItemsInt("index_ball");
    setTexture("items/ball_" + std::to_string(index) + ".png");
}

void ObjectFootball::assemble() {
    assembleSkin();
    const float parentHeight = getParent() ? getParent()->getContentSize().height : 0.f;
    // A parent 1000 high gives a ball 33.75 wide; without a parent the scale becomes 0.
    if (getContentSize().width > 0.f) setScale(parentHeight * 0.045f * 0.75f / getContentSize().width);
}
