#pragma once
// The sound settings panel: the music switch and the effects switch, stored in the preference store.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class LevelLoader;

class MusicController : public engine::Behaviour {
    ENGINE_COMPONENT(MusicController)
public:
    struct SOUND_KEY {
        static constexpr std::string_view BGM = "backgroundSound";
        static constexpr std::string_view EFFECT = "effectSound";
    };
    struct SOUND_STATUS {
        static constexpr int ON = 1;
        static constexpr int OFF = -999;
    };
    static constexpr std::string_view MUSIC_ON_TEXT = "배경음악 On";
    static constexpr std::string_view MUSIC_OFF_TEXT = "배경음악 Off";
    static constexpr std::string_view EFFECT_ON_TEXT = "효과음 On";
    static constexpr std::string_view EFFECT_OFF_TEXT = "효과음 Off";

    // The controller of the current scene.
    static inline engine::Ref<MusicController> instance;
    static void ResetStatics(); // a fresh run

    // Set by the scene: the two switches (each shows its state in its own image), the four state
    // pictures, and the optional labels beside the switches.
    engine::Ref<engine::Button> controlBGMMusicButton;
    engine::Ref<engine::Button> controlEffectSoundButton;
    std::string playingMusicIcon;
    std::string stoppingMusicIcon;
    std::string playingSoundIcon;
    std::string stoppingSoundIcon;
    engine::Ref<engine::Text> musicText;
    engine::Ref<engine::Text> effectText;
    // The scene flow, looked up at the start.
    engine::Ref<LevelLoader> levelLoader;

    void Awake() override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void SetMusicUI();
    void SetEffectUI();
    void OnClickChangeMusic();
    void OnClickChangeEffect();
    // The music of the current scene: the stage music in a stage, the menu music elsewhere.
    [[nodiscard]] std::string GetBGMName() const;

private:
    static void DrawSwitch(engine::Button* button, const std::string& icon, engine::Text* label, std::string_view text);
};
