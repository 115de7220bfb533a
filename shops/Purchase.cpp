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
#include "engine/store/StoreTransaction.h"
#include "shops/ShopNames.h"

namespace {

constexpr int TOAST_LINES = 2;

// Game time of the last purchase applied; none yet at the start of a run.
double lastPurchaseAt = -1e9;

// Every value of the purchase in one transaction, so that a kill between two of them leaves none.
bool SaveAll(std::initializer_list<Purchase::Change> changes, int Purchase::Change::*value) {
    engine::StoreTransaction transaction = engine::Services::Transaction();
    bool saved = true;
    for (const Purchase::Change& change : changes) saved = change.save(change.*value) && saved;
    saved = engine::Services::Saves().Flush() && saved;
    saved = engine::Services::Preferences().Flush() && saved;
    return transaction.Commit() && saved;
}

} // namespace

[[maybe_unused]] static const bool purchaseStaticsRegistered = engine::StaticState::Register(&Purchase::ResetStatics);

void Purchase::ResetStatics() { lastPurchaseAt = -1e9; }

bool Purchase::IsEcho() { return engine::Time::time - lastPurchaseAt < DOUBLE_TOUCH_SECONDS; }

void Purchase::Applied() { lastPurchaseAt = engine::Time::time; }

bool Purchase::Save(std::string_view productId, std::initializer_list<Change> changes) {
    if (SaveAll(changes, &Change::after)) return true;
    // every value back as it was, so that what the run reads back matches what the player still has
    (void)SaveAll(changes, &Change::before);
    engine::Log::Error("shop: " + std::string(productId) +
                       " was not bought: the store could not save it; no diamonds taken, nothing granted");
    EconomyLinks::ShowToast(ShopNames::TEXT::PURCHASE_NOT_SAVED, TOAST_LINES);
    return false;
}
