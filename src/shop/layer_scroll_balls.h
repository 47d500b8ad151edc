// The shop's ball list: the game data's "balls", selected by "index_ball"; entry 1 is unlocked by
// following on Twitter.
#pragma once

#include "shop/layer_scroll_base.h"

class LayerScrollBalls : public LayerScrollBase {
  public:
    ENG_CREATE_FUNC(LayerScrollBalls)

    int getNumberOfItems(SPCollectionView* view, int section) override;
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int section, int item) override;

    virtual void setOnSocial(const SocialCallback& callback) { OnSocial = callback; }
    virtual SocialCallback getOnSocial() { return OnSocial; }

  protected:
    LayerScrollBalls() = default;

    static const ListKind kKind;

    void askSocial(const Callback& unlock) override;

    SocialCallback OnSocial = [](const Callback&) {};
};
