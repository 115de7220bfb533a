/*
 * Builds a scene's sound objects and its settings panel in two independent steps. AddSoundPlayers
 * makes one effects player and one music player, gives them child objects that each hold an audio
 * source, and stores references to those sources in the players' fields. AddSettingsPanel lays out
 * a hidden canvas, wires its buttons and texts into the sound and hint controllers, and returns
 * the callback that shows it.
 */
#include "scenes/SoundKit.h"

#include <string>

#include "audio/BackGroundSoundController.h"
#include "audio/EffectSoundController.h"
#include "audio/MusicController.h"
#include "hint/HintSwitch.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

using namespace scenekit;

namespace soundkit {

namespace {

// A source on its own object, named after its clip, so that scripts can ask whether it plays.
engine::Ref<engine::AudioSource> Source(GameObject* player, const std::string& clip, bool loop, float volume) {
    auto* source = Node(player, clip)->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->volume = volume;
    return engine::RefOf(source);
}

} // namespace

// Effect sources play once at full volume, while the two music sources loop at MUSIC_VOLUME.
void AddSoundPlayers() {
    auto* effects = Node(nullptr, "Effect Sound Player")->AddComponent<EffectSoundController>();
    for (const EffectSoundController::Entry& entry : EffectSoundController::SOUNDS) {
        // The table names each target field by a pointer to member, so this reference writes
        // straight into the controller. A field that is already set keeps its source, so two
        // entries sharing a field create just one object.
        engine::Ref<engine::AudioSource>& field = effects->*entry.source;
        if (!field) field = Source(effects->gameObject, std::string(entry.name), false, 1);
    }
    using Bgm = BackGroundSoundController::BGM_NAME;
    auto* music = Node(nullptr, "Background Sound Player")->AddComponent<BackGroundSoundController>();
    music->mainBackGroundAudioSource = Source(music->gameObject, std::string(Bgm::MAIN_BGM), true, MUSIC_VOLUME);
    music->gameBackGroundAudioSource = Source(music->gameObject, std::string(Bgm::GAME_BGM), true, MUSIC_VOLUME);
}

std::function<void()> AddSettingsPanel() {
    constexpr float CX = LAYOUT_WIDTH / 2.0f;
    constexpr float CY = LAYOUT_HEIGHT / 2.0f;

    GameObject* canvas = ScreenCanvas("Settings Canvas", SETTINGS_SORTING_ORDER);
    Picture(canvas, "Settings Dim", "dim", {CX, CY, 0}, {float(LAYOUT_WIDTH), float(LAYOUT_HEIGHT)}, DIM, true);
    // room for three switches: music, effects and hints
    constexpr float PANEL_HEIGHT = 700;
    Picture(canvas, "Settings Panel", "popupPanel", {CX, CY, 0}, {640, PANEL_HEIGHT});
    Label(canvas, "Settings Title", "설정", {CX, CY + PanelTitleY(PANEL_HEIGHT, 48), 0}, {400, 70}, 48, INK)->bold =
        true;

    auto* controller = Node(nullptr, "Music Controller")->AddComponent<MusicController>();
    controller->playingMusicIcon = "playingMusicIcon";
    controller->stoppingMusicIcon = "stoppingMusicIcon";
    controller->playingSoundIcon = "playingSoundIcon";
    controller->stoppingSoundIcon = "stoppingSoundIcon";
    // Makes one switch row, with y measured from the screen's centre, and returns references to
    // its button and its text. The text starts empty. With CY at 414, y = 142 puts the first row
    // at 556; the rows step down by 120, the button's own height, so a taller button would overlap
    // its neighbour.
    auto row = [&](const char* button, const char* label, const char* icon, float y) {
        engine::Button* b = PressButton(canvas, button, icon, {CX - 150, CY + y, 0}, {120, 120});
        engine::Text* t = Label(canvas, label, "", {CX + 60, CY + y, 0}, {280, 70}, 40, INK);
        t->alignment = engine::TextAlign::MiddleLeft;
        return std::pair(engine::RefOf(b), engine::RefOf(t));
    };
    // The pair's order must match the tie: button first, then text.
    std::tie(controller->controlBGMMusicButton, controller->musicText) =
        row("Music Button", "Music Text", "playingMusicIcon", 142);
    std::tie(controller->controlEffectSoundButton, controller->effectText) =
        row("Effect Button", "Effect Text", "playingSoundIcon", 22);
    // the hint switch sits under the sound switches and works as they do
    auto* hint = Node(nullptr, "Hint Switch Controller")->AddComponent<HintSwitch>();
    hint->onIcon = "hintOnIcon";
    hint->offIcon = "hintOffIcon";
    std::tie(hint->button, hint->label) = row("Hint Switch", "Hint Text", "hintOnIcon", -98);

    // Both callbacks hold this handle instead of the raw canvas pointer and check it on each call,
    // so they do nothing once the canvas is gone.
    engine::Ref<GameObject> panel = canvas->Handle();
    PressButton(canvas, "Settings Close Button", "closeButton", {CX, CY + PanelBottomButtonY(PANEL_HEIGHT, 84), 0},
                {240, 84}, [panel] {
                    if (GameObject* p = panel.Get()) p->SetActive(false);
                });
    canvas->SetActive(false);
    return [panel] {
        if (GameObject* p = panel.Get()) p->SetActive(true);
    };
}

} // namespace soundkit
