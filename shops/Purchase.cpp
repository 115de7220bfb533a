#include "shops/Purchase.h"

#include <string>
#include <vector>

#include "economy/EconomyLinks.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "shops/ShopNames.h"

namespace {

constexpr int TOAST_LINES = 2;

// Game time of the last purchase applied; none yet at the start of a run.
double lastPurchaseAt = -1e9;

bool FlushStores() {
    bool saved = engine::Services::Saves().Flush();
    return engine::Services::Preferences().Flush() && saved;
}

} // namespace

[[maybe_unused]] static const bool purchaseStaticsRegistered = engine::StaticState::Register(&Purchase::ResetStatics);

void Purchase::ResetStatics() { lastPurchaseAt = -1e9; }

bool Purchase::IsEcho() { return engine::Time::time - lastPurchaseAt < DOUBLE_TOUCH_SECONDS; }

void Purchase::Applied() { lastPurchaseAt = engine::Time::time; }

bool Purchase::Save(std::string_view productId, std::initializer_list<Change> changes) {
    bool saved = true;
    for (const Change& change : changes) saved = change.save(change.after) && saved;
    saved = FlushStores() && saved;
    if (saved) return true;
    // every value back as it was, so that what the store holds matches what the player still has
    for (const Change& change : changes) (void)change.save(change.before);
    (void)FlushStores();
    engine::Log::Error("shop: " + std::string(productId) +
                       " was not bought: the store could not save it; no diamonds taken, nothing granted");
    EconomyLinks::ShowToast(ShopNames::TEXT::PURCHASE_NOT_SAVED, TOAST_LINES);
    return false;
}
