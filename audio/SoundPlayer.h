#pragma once
// The rule both sound players live by: the first one created stays for the whole run, across scene
// changes, and any later copy a scene brings in removes itself.
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace sound_player {

// In the player's creation step; false when this copy removed itself.
template <class Player>
bool ClaimInstance(Player* self, engine::Ref<Player>& instance) {
    Player* living = instance.Get();
    if (living && living != self) {
        engine::World::Get().Destroy(self->gameObject);
        return false;
    }
    instance = self->SelfRef(self);
    engine::World::Get().DontDestroyOnLoad(self->gameObject);
    return true;
}

} // namespace sound_player
