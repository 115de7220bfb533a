// What the game calls in the page; each hands over to the page's front-end (web/site/dicesiege.js).
mergeInto(LibraryManager.library, {
  web_draw: function (records, count) {
    Module.page.draw(HEAPF32.subarray(records >> 2, (records >> 2) + count * 16), count);
  },
  web_string: function (id, text) {
    Module.page.strings[id] = UTF8ToString(text);
  },
  web_forget_strings: function () {
    Module.page.strings = [''];
  },
  web_data_changed: function () {
    Module.page.dataChanged();
  },
  // the page's ?seed=N seeds the game's random source, as --seed does on the desktop
  web_start_seed: function () {
    const seed = Number(new URLSearchParams(location.search).get('seed'));
    return Number.isFinite(seed) && seed > 0 ? Math.floor(seed) : 0;
  },
  // the page's ?scene=NAME starts the game in that scene, as --scene does on the desktop
  web_start_scene: function (out, size) {
    stringToUTF8(new URLSearchParams(location.search).get('scene') || '', out, size);
  },
  web_is_online: function () {
    return navigator.onLine ? 1 : 0;
  },
  web_ask_origin_time: function (id, tolerance) {
    Module.page.askOriginTime(id, tolerance);
  },
  web_clock_checked: function (id, trusted) {
    Module.page.clockChecked(id, trusted !== 0);
  },
  web_measure_letter: function (codepoint, bold, pixels) {
    return Module.page.measureLetter(codepoint, bold, pixels);
  },
  web_line_height: function (bold, pixels) {
    return Module.page.lineHeight(bold, pixels);
  },
  web_audio_play: function (voice, clip, loop, volume) {
    Module.page.audio.play(voice, UTF8ToString(clip), loop !== 0, volume);
  },
  web_audio_stop: function (voice) {
    Module.page.audio.stop(voice);
  },
  web_audio_playing: function (voice) {
    return Module.page.audio.playing(voice) ? 1 : 0;
  },
  web_audio_volume: function (voice, volume) {
    Module.page.audio.volume(voice, volume);
  },
});
