#include "engine/store/StoreTransaction.h"

namespace engine {

StoreTransaction::StoreTransaction(PreferenceStore& preferences, SaveStore& saves)
    : preferences(preferences), saves(saves) {
    preferences.Begin();
    saves.Begin();
}

StoreTransaction::~StoreTransaction() {
    if (!open) return;
    saves.Rollback();
    preferences.Rollback();
}

bool StoreTransaction::Commit() {
    if (!open) return false;
    open = false;
    // Begun in this order, ended in the other: with one database under both, the preferences' end is the
    // outermost and commits for both.
    bool saved = saves.Commit();
    return preferences.Commit() && saved;
}

} // namespace engine
