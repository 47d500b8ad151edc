// The shop's outfit list: the game data's "clothes", selected by "index_clothing"; entry 1 is
// unlocked by a like on Facebook.
#pragma once

#include "shop/layer_scroll_base.h"

class LayerScrollClothes : public LayerScrollBase {
  public:
    ENG_CREATE_FUNC(LayerScrollClothes)

    int getNumberOfItems(SPCollectionView* view, int section) override;
    SPCollectionViewCell* getCellItem(SPCollectionView* view, int section, int item) override;

    virtual void setOnSocial(const SocialCallback& callback) { OnSocial = callback; }
    virtual SocialCallback getOnSocial() { return OnSocial; }

  protected:
    LayerScrollClothes() = default;

    static const ListKind kKind;

    void askSocial(const Callback& unlock) override;

    SocialCallback OnSocial = [](const Callback&) {};
};
