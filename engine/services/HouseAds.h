#pragma once

#include "engine/services/Ads.h"

namespace engine {

// The game's own advert overlay; until it exists no video is ever ready.
class HouseAds final : public Ads {
public:
    [[nodiscard]] bool IsReady() const override;
    void Show(Listener listener) override;
};

} // namespace engine
