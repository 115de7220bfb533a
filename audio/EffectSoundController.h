#pragma once
// Plays the short sound effects the rest of the game asks for by name.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class EffectSoundController : public engine::Behaviour {
    ENGINE_COMPONENT(EffectSoundController)
public:
    struct SOUND_NAME {
        static constexpr std::string_view GET_NEW_DICE = "getNewDice";
        static constexpr std::string_view CLICK_DICE = "clickDice";
        static constexpr std::string_view ATTACK_BLOCK = "attackBlock";
        static constexpr std::string_view GET_LAND = "getLand";
        static constexpr std::string_view GET_LAND_PERFECT = "getLandPerfect";
        static constexpr std::string_view REWARD_MINE = "rewardMine";
        static constexpr std::string_view REWARD_DUNGEON = "rewardDungeon";
        static constexpr std::string_view REWARD_HORSE = "rewardHorse";
        static constexpr std::string_view USE_ARMY = "useSoldier";
        static constexpr std::string_view USE_WIZARD_ITEM = "useMasicItem";
        static constexpr std::string_view USE_RELICS_ITEM = "useArtifactItem";
        static constexpr std::string_view GOLD_MINE_USE = "goldMineUse";
        static constexpr std::string_view DYNAMITE_USE = "dynamiteUse";
        static constexpr std::string_view FINISH_ONE_ROUND = "finishOneRound";
        static constexpr std::string_view GET_REWARD_ITEM = "getRewardItem";
        static constexpr std::string_view REWARD_BOMB = "rewardBomb";
        static constexpr std::string_view GET_LAND_PERFECT_2 = "getLandPerfect2";
        static constexpr std::string_view GET_LAND_PERFECT_HUMAN_VOICE = "getLandPerfectHumanVoice";
        static constexpr std::string_view FINISH_ONE_ROUND_HUMAN_VOICE = "finishOneRoundHumanVoice";
    };

    // The one living effect player; callers check it before asking for a sound.
    static inline engine::Ref<EffectSoundController> instance;
    static void ResetStatics(); // a fresh run

    // One source per sound, each holding one clip; set by the scene.
    engine::Ref<engine::AudioSource> getNewDiceSource;
    engine::Ref<engine::AudioSource> clickDiceSource;
    engine::Ref<engine::AudioSource> attackBlockSource;
    engine::Ref<engine::AudioSource> getLandSource;
    engine::Ref<engine::AudioSource> getLandPerfectSource;
    engine::Ref<engine::AudioSource> rewardMineSource;
    engine::Ref<engine::AudioSource> rewardDungeonSource;
    engine::Ref<engine::AudioSource> rewardHorseSource;
    engine::Ref<engine::AudioSource> useSoldierSource;
    engine::Ref<engine::AudioSource> useMasicItemSource;
    engine::Ref<engine::AudioSource> useArtifactItemSource;
    engine::Ref<engine::AudioSource> goldMineUseSource;
    engine::Ref<engine::AudioSource> finishOneRoundSource;
    engine::Ref<engine::AudioSource> getRewardItemSource;
    engine::Ref<engine::AudioSource> rewardBombSource;
    engine::Ref<engine::AudioSource> getLandPerfectSource2;
    engine::Ref<engine::AudioSource> getLandPerfectSourceHumanVoiceSource;
    engine::Ref<engine::AudioSource> finishOneRoundSourceHumanVoiceSource;

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Starts the name's source from the beginning, if effects are on; an unknown name does nothing.
    void PlaySoundByName(std::string_view soundName);

    // Every sound name with the field of its source ("dynamiteUse" shares the source of "rewardHorse").
    struct Entry {
        std::string_view name;
        engine::Ref<engine::AudioSource> EffectSoundController::*source;
    };
    static const Entry SOUNDS[19];
};
