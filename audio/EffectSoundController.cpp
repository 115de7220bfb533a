/*
 * Plays a sound effect by looking its name up in one table that pairs names with source fields.
 * The same table drives the remapping of references when the component is cloned, and Awake claims
 * the single instance that callers go through.
 */
#include "audio/EffectSoundController.h"

#include "audio/SoundPlayer.h"
#include "audio/SoundSettings.h"
#include "engine/core/StaticState.h"

using Name = EffectSoundController::SOUND_NAME;
using Self = EffectSoundController;

// Pointers to members let one static table serve every instance. A new sound needs a row here and
// the array size raised here and in the header; without a row its source is neither played nor
// remapped.
const EffectSoundController::Entry EffectSoundController::SOUNDS[19] = {
    {Name::GET_NEW_DICE, &Self::getNewDiceSource},
    {Name::CLICK_DICE, &Self::clickDiceSource},
    {Name::ATTACK_BLOCK, &Self::attackBlockSource},
    {Name::GET_LAND, &Self::getLandSource},
    {Name::GET_LAND_PERFECT, &Self::getLandPerfectSource},
    {Name::REWARD_MINE, &Self::rewardMineSource},
    {Name::REWARD_DUNGEON, &Self::rewardDungeonSource},
    {Name::REWARD_HORSE, &Self::rewardHorseSource},
    {Name::USE_ARMY, &Self::useSoldierSource},
    {Name::USE_WIZARD_ITEM, &Self::useMasicItemSource},
    {Name::USE_RELICS_ITEM, &Self::useArtifactItemSource},
    {Name::GOLD_MINE_USE, &Self::goldMineUseSource},
    {Name::DYNAMITE_USE, &Self::rewardHorseSource},
    {Name::FINISH_ONE_ROUND, &Self::finishOneRoundSource},
    {Name::GET_REWARD_ITEM, &Self::getRewardItemSource},
    {Name::REWARD_BOMB, &Self::rewardBombSource},
    {Name::GET_LAND_PERFECT_2, &Self::getLandPerfectSource2},
    {Name::GET_LAND_PERFECT_HUMAN_VOICE, &Self::getLandPerfectSourceHumanVoiceSource},
    {Name::FINISH_ONE_ROUND_HUMAN_VOICE, &Self::finishOneRoundSourceHumanVoiceSource},
};

void EffectSoundController::Awake() { sound_player::ClaimInstance(this, instance); }

void EffectSoundController::RemapReferences(const engine::CloneMap& map) {
    // rewardHorseSource stands in two rows, so it passes through Remap twice.
    for (const Entry& entry : SOUNDS) map.Remap(this->*entry.source);
}

void EffectSoundController::PlaySoundByName(std::string_view soundName) {
    // The setting is read only when a sound starts, so switching effects off doesn't cut one
    // already playing.
    if (!SoundSettings::IsEffectOn()) return;
    for (const Entry& entry : SOUNDS)
        if (entry.name == soundName) {
            // A name whose source is unset or gone stays silent, and the search ends there too.
            if (engine::AudioSource* source = (this->*entry.source).Get()) source->Play();
            return;
        }
}

[[maybe_unused]] static const bool effectSoundStaticsRegistered =
    engine::StaticState::Register(&EffectSoundController::ResetStatics);

void EffectSoundController::ResetStatics() { instance.Reset(); }
