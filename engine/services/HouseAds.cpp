#include "engine/services/HouseAds.h"

namespace engine {

bool HouseAds::IsReady() const { return false; }

void HouseAds::Show(Listener listener) {
    if (listener) {
        listener(Result::FAILED);
    }
}

} // namespace engine
