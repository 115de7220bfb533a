#pragma once

#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

namespace engine {

// Values that belong together, saved in one go: every write made to either store while it is open is saved
// with the others or not at all. Two stores of one database commit in one database transaction. Left without
// Commit, it drops its writes. Main thread only.
class StoreTransaction {
public:
    StoreTransaction(PreferenceStore& preferences, SaveStore& saves);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // True when every write is saved. When it is not, none is; the values written stay readable for the rest
    // of the run, as a failed single write's do. Once only.
    bool Commit();

private:
    PreferenceStore& preferences;
    SaveStore& saves;
    bool open = true;
};

} // namespace engine
