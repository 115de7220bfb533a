// The page's side of the game: draws the game's draw list on the canvas, passes touches, keys and the
// page's visibility in, plays the sounds, keeps the saves in IndexedDB, and offers window.dicesiege
// to tests (docs/scripting.md).
(function () {
  'use strict';

  const STAGE_W = 1792;
  const STAGE_H = 828;
  const FONT = '"Nanum Gothic Web"';
  const FIELDS = 16;
  const DATA_DIR = '/data';
  // kept rasters of pictures; past this many the oldest go
  const MAX_RASTERS = 600;

  const canvas = document.getElementById('stage');
  const ctx = canvas.getContext('2d');
  const view = { scale: 1, x: 0, y: 0, ground: '#000', bars: '#000' };
  let game = null;

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  // ---- the canvas, sized to the screen with the game's letterbox ----
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * ratio));
    const h = Math.max(1, Math.round(window.innerHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    if (!game) return;
    // the game's own letterbox, as on the desktop
    const at = game._web_fit(w, h) >> 2;
    view.scale = game.HEAPF32[at];
    view.x = game.HEAPF32[at + 1];
    view.y = game.HEAPF32[at + 2];
    const colour = (i) => 'rgb(' + [0, 1, 2].map((k) => Math.round(game.HEAPF32[at + i + k])).join(',') + ')';
    view.ground = colour(3);
    view.bars = colour(6);
  }
  window.addEventListener('resize', fit);
  fit();

  // ---- pictures: the game's SVGs, rasterised by the browser at the size they are drawn ----
  const pictures = new Map();
  const rasters = new Map();

  function picture(name) {
    let p = pictures.get(name);
    if (!p) {
      p = { image: new Image(), loaded: false, aspect: 1 };
      p.image.onload = () => {
        p.loaded = true;
        p.aspect = p.image.naturalHeight > 0 ? p.image.naturalWidth / p.image.naturalHeight : 1;
      };
      p.image.onerror = () => { console.warn('picture missing: ' + name); };
      p.image.src = 'assets/' + name + '.svg';
      pictures.set(name, p);
    }
    return p;
  }

  // The picture at w × h canvas pixels with its tint multiplied in, kept for the next frames.
  function raster(name, p, w, h, r, g, b) {
    const key = name + '|' + w + '|' + h + '|' + r + ',' + g + ',' + b;
    let out = rasters.get(key);
    if (out) {
      rasters.delete(key);
      rasters.set(key, out);  // most recently used last
      return out;
    }
    out = document.createElement('canvas');
    out.width = w;
    out.height = h;
    const c = out.getContext('2d');
    c.drawImage(p.image, 0, 0, w, h);
    if (r !== 255 || g !== 255 || b !== 255) {
      c.globalCompositeOperation = 'multiply';
      c.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      c.fillRect(0, 0, w, h);
      // multiply filled the transparent pixels too: the picture's own alpha cuts them out again
      c.globalCompositeOperation = 'destination-in';
      c.drawImage(p.image, 0, 0, w, h);
    }
    rasters.set(key, out);
    if (rasters.size > MAX_RASTERS) rasters.delete(rasters.keys().next().value);
    return out;
  }

  // ---- texts ----
  const fontOf = (bold, px) => (bold ? 'bold ' : '') + px + 'px ' + FONT;
  const metricsCache = new Map();
  function fontMetrics(bold, px) {
    const key = bold + '|' + px;
    let m = metricsCache.get(key);
    if (!m) {
      ctx.font = fontOf(bold, px);
      const t = ctx.measureText('가Ag');
      const ascent = t.fontBoundingBoxAscent || px * 0.8;
      const descent = t.fontBoundingBoxDescent || px * 0.2;
      m = { ascent: ascent, height: Math.ceil(ascent + descent) };
      metricsCache.set(key, m);
    }
    return m;
  }

  // Breaks a paragraph at blanks to fit maxWidth; a word wider than the box is broken between letters.
  function wrapParagraph(paragraph, maxWidth, lines) {
    const width = (s) => ctx.measureText(s).width;
    if (maxWidth <= 0 || width(paragraph) <= maxWidth) {
      lines.push(paragraph);
      return;
    }
    let line = '';
    for (let word of paragraph.split(' ')) {
      const candidate = line === '' ? word : line + ' ' + word;
      if (width(candidate) <= maxWidth) {
        line = candidate;
        continue;
      }
      if (line !== '') lines.push(line);
      line = '';
      while (word !== '' && width(word) > maxWidth) {
        const letters = Array.from(word);
        let cut = 1;
        while (cut < letters.length && width(letters.slice(0, cut + 1).join('')) <= maxWidth) cut++;
        lines.push(letters.slice(0, cut).join(''));
        word = letters.slice(cut).join('');
      }
      line = word;
    }
    if (line !== '') lines.push(line);
  }

  const layouts = new Map();
  function layoutText(text, bold, px, maxWidth) {
    const key = text + '\x1f' + bold + '|' + px + '|' + maxWidth;
    let l = layouts.get(key);
    if (!l) {
      ctx.font = fontOf(bold, px);
      const lines = [];
      for (const paragraph of text.split('\n')) wrapParagraph(paragraph, maxWidth, lines);
      const widths = lines.map((s) => Math.ceil(ctx.measureText(s).width));
      l = { lines: lines, widths: widths, width: Math.max(1, ...widths) };
      if (layouts.size > 2000) layouts.clear();
      layouts.set(key, l);
    }
    return l;
  }

  const rgba = (r, g, b, a) => 'rgba(' + (r | 0) + ',' + (g | 0) + ',' + (b | 0) + ',' + a + ')';

  function drawText(rec, text) {
    const s = view.scale;
    const bold = rec[15] !== 0;
    const px = Math.max(1, Math.round(rec[12] * s));
    const layout = layoutText(text, bold, px, Math.floor(rec[6] * s + 0.5));
    const m = fontMetrics(bold, px);
    const spacing = rec[14];
    const advance = m.height * spacing;
    const height = Math.max(1, Math.ceil(advance * (layout.lines.length - 1)) + m.height);
    const box = { x: view.x + rec[1] * s, y: view.y + rec[2] * s, w: rec[3] * s, h: rec[4] * s };
    const align = rec[13] | 0;
    const row = Math.floor(align / 3);
    const column = align % 3;
    let x = column === 0 ? box.x : column === 2 ? box.x + box.w - layout.width : box.x + (box.w - layout.width) / 2;
    let y = row === 0 ? box.y : row === 2 ? box.y + box.h - height : box.y + (box.h - height) / 2;
    x = Math.round(x);
    y = Math.round(y);
    ctx.save();
    if (rec[5] !== 0) {
      const cx = box.x + box.w / 2;
      const cy = box.y + box.h / 2;
      ctx.translate(cx, cy);
      ctx.rotate((-rec[5] * Math.PI) / 180);
      ctx.translate(-cx, -cy);
    }
    ctx.globalAlpha = rec[10];
    ctx.font = fontOf(bold, px);
    ctx.fillStyle = rgba(rec[7], rec[8], rec[9], 1);
    ctx.textBaseline = 'alphabetic';
    for (let i = 0; i < layout.lines.length; i++) {
      const lw = layout.widths[i];
      const lx = column === 0 ? 0 : column === 2 ? layout.width - lw : Math.floor((layout.width - lw) / 2);
      ctx.fillText(layout.lines[i], x + lx, y + Math.round(advance * i) + m.ascent);
    }
    ctx.restore();
  }

  function drawLetter(rec) {
    const s = view.scale;
    const bold = rec[15] !== 0;
    const px = Math.max(1, Math.round(rec[12] * s));
    const m = fontMetrics(bold, px);
    const x = view.x + rec[1] * s;
    const y = view.y + rec[2] * s;
    ctx.globalAlpha = rec[10];
    ctx.font = fontOf(bold, px);
    ctx.fillStyle = rgba(rec[7], rec[8], rec[9], 1);
    ctx.textBaseline = 'alphabetic';
    const letter = String.fromCodePoint(rec[11]);
    const stretch = rec[3];
    if (Math.abs(stretch - 1) > 0.01) {
      ctx.save();
      ctx.translate(x, y);
      ctx.scale(stretch, 1);
      ctx.fillText(letter, 0, m.ascent);
      ctx.restore();
    } else {
      ctx.fillText(letter, x, y + m.ascent);
    }
  }

  function drawImage(rec, name) {
    const s = view.scale;
    let x = view.x + rec[1] * s;
    let y = view.y + rec[2] * s;
    let w = rec[3] * s;
    let h = rec[4] * s;
    const alpha = rec[10];
    const fill = rec[14];
    ctx.globalAlpha = alpha;
    if (!name) {
      // a plain rectangle in its colour
      ctx.fillStyle = rgba(rec[7], rec[8], rec[9], 1);
      ctx.fillRect(x, y, w * fill, h);
      return;
    }
    const p = picture(name);
    if (!p.loaded) return;
    if (rec[13] !== 0 && p.aspect > 0) {
      const fw = Math.min(w, h * p.aspect);
      const fh = Math.min(h, w / p.aspect);
      x += (w - fw) / 2;
      y += (h - fh) / 2;
      w = fw;
      h = fh;
    }
    const pw = Math.round(w);
    const ph = Math.round(h);
    if (pw <= 0 || ph <= 0) return;
    const picture2 = raster(name, p, pw, ph, rec[7] | 0, rec[8] | 0, rec[9] | 0);
    const rotation = rec[5];
    const flip = rec[6] !== 0;
    if (rotation === 0 && !flip) {
      if (fill < 1) {
        const cut = Math.max(1, Math.round(pw * fill));
        ctx.drawImage(picture2, 0, 0, cut, ph, Math.round(x), Math.round(y), w * fill, h);
      } else {
        ctx.drawImage(picture2, Math.round(x + (w - pw) / 2), Math.round(y + (h - ph) / 2));
      }
      return;
    }
    ctx.save();
    ctx.translate(x + w / 2, y + h / 2);
    if (rotation !== 0) ctx.rotate((-rotation * Math.PI) / 180);
    if (flip) ctx.scale(-1, 1);
    ctx.drawImage(picture2, -w / 2, -h / 2, w, h);
    ctx.restore();
  }

  const page = {
    strings: [''],
    frames: 0,
    draw(records, count) {
      fit();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.fillStyle = view.bars;
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(view.x, view.y, Math.floor(STAGE_W * view.scale + 1e-3), Math.floor(STAGE_H * view.scale + 1e-3));
      ctx.clip();
      ctx.fillStyle = view.ground;
      ctx.fillRect(view.x, view.y, STAGE_W * view.scale, STAGE_H * view.scale);
      for (let i = 0; i < count; i++) {
        const rec = records.subarray(i * FIELDS, (i + 1) * FIELDS);
        switch (rec[0]) {
          case 1: drawImage(rec, page.strings[rec[11]]); break;
          case 2: drawText(rec, page.strings[rec[11]] || ''); break;
          case 3: drawLetter(rec); break;
          case 4: {
            const s = view.scale;
            ctx.globalAlpha = rec[10];
            ctx.fillStyle = rgba(rec[7], rec[8], rec[9], 1);
            ctx.fillRect(view.x + rec[1] * s, view.y + rec[2] * s, rec[3] * s, rec[4] * s);
            break;
          }
        }
      }
      ctx.restore();
      page.frames++;
      if (page.frames === 1) {
        // since the navigation began
        api.firstFrameMs = performance.now();
        resolveReady();
      }
    },
    measureLetter(codepoint, bold, px) {
      ctx.font = fontOf(bold !== 0, px);
      return ctx.measureText(String.fromCodePoint(codepoint)).width;
    },
    lineHeight(bold, px) {
      return fontMetrics(bold !== 0, px).height;
    },
    askOriginTime(id, tolerance) {
      // the page's own server tells the time in its Date header; no answer: the clock is not trusted
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), 3000);
      const url = new URL('./?clock=' + Date.now(), location.href);
      fetch(url, { method: 'HEAD', cache: 'no-store', signal: abort.signal })
        .then((response) => {
          const date = Date.parse(response.headers.get('Date') || '');
          return response.ok && Number.isFinite(date) && Math.abs(date - Date.now()) / 1000 <= tolerance;
        })
        .catch(() => false)
        .then((trusted) => {
          clearTimeout(timer);
          if (game) game._web_origin_time_answer(id, trusted ? 1 : 0);
        });
    },
    dataChanged() { saves.write(false); },
    clockChecks: new Map(),
    lastClockCheck: 0,
    clockChecked(id, trusted) {
      const done = page.clockChecks.get(id);
      page.clockChecks.delete(id);
      if (done) done(trusted);
    },
    audio: null,
  };

  // ---- sound: WebAudio, unlocked by the first touch as browsers require ----
  const audio = {
    context: null,
    buffers: new Map(),
    voices: new Map(),
    music: 0,
    ensure() {
      if (!this.context) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        this.context = new Context();
      }
      return this.context;
    },
    unlock() {
      const c = this.ensure();
      if (c && c.state === 'suspended') c.resume();
    },
    buffer(clip) {
      let b = this.buffers.get(clip);
      if (!b) {
        b = fetch('assets/sounds/' + clip + '.ogg')
          .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
          .then((data) => this.context.decodeAudioData(data))
          .catch((e) => { console.warn('sound ' + clip + ': ' + e); return null; });
        this.buffers.set(clip, b);
      }
      return b;
    },
    play(voice, clip, loop, volume) {
      const c = this.ensure();
      if (!c) return;
      // before the first touch a sound would only pile up; music waits and starts with the unlock
      if (!loop && c.state !== 'running') return;
      if (loop) {
        // one music at a time: a new loop takes over from the old one
        if (this.music) this.stop(this.music);
        this.music = voice;
      }
      const v = { source: null, gain: c.createGain(), loop: loop, ended: false, stopped: false };
      v.gain.gain.value = volume;
      v.gain.connect(c.destination);
      this.voices.set(voice, v);
      this.buffer(clip).then((buffer) => {
        if (v.stopped || !buffer) {
          v.ended = true;
          return;
        }
        v.source = c.createBufferSource();
        v.source.buffer = buffer;
        v.source.loop = loop;
        v.source.connect(v.gain);
        v.source.onended = () => { v.ended = true; this.voices.delete(voice); };
        v.source.start();
      });
    },
    stop(voice) {
      const v = this.voices.get(voice);
      if (!v) return;
      v.stopped = true;
      if (v.source) v.source.stop();
      v.gain.disconnect();
      this.voices.delete(voice);
      if (this.music === voice) this.music = 0;
    },
    playing(voice) {
      const v = this.voices.get(voice);
      return !!v && !v.ended && !v.stopped;
    },
    volume(voice, volume) {
      const v = this.voices.get(voice);
      if (v) v.gain.gain.value = volume;
    },
  };
  page.audio = audio;

  // ---- saves: the data folder lives in IndexedDB, written the moment the game has written it ----
  // What changed in the folder goes to the browser's storage in one transaction, issued in the same frame
  // as the game's own write and committed at once: the page may be closed straight after it.
  const saves = {
    files: new Map(),  // name -> what it was when last written: "mtime:size"
    lastWrite: Promise.resolve(),
    idbfs() { return game.IDBFS || game.FS.filesystems.IDBFS; },
    // Writes what changed since the last write; database files only unless everything is asked for.
    write(everything) {
      if (!game) return this.lastWrite;
      const FS = game.FS;
      const changed = [];
      const seen = new Set();
      let database = false;
      for (const name of FS.readdir(DATA_DIR)) {
        if (name === '.' || name === '..') continue;
        const st = FS.stat(DATA_DIR + '/' + name);
        if (!FS.isFile(st.mode)) continue;
        seen.add(name);
        const stamp = st.mtime.getTime() + ':' + st.size;
        if (this.files.get(name) === stamp) continue;
        if (name.startsWith('dicesiege.db')) database = true;
        changed.push([name, stamp]);
      }
      const removed = [...this.files.keys()].filter((name) => !seen.has(name));
      if (removed.some((name) => name.startsWith('dicesiege.db'))) database = true;
      if (!database && !(everything && (changed.length || removed.length))) return this.lastWrite;
      const IDBFS = this.idbfs();
      const db = IDBFS.dbs[DATA_DIR];
      if (!db) return this.lastWrite;  // the storage never opened: the game plays on from memory
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const [name, stamp] of changed) {
        IDBFS.loadLocalEntry(DATA_DIR + '/' + name, (error, entry) => {
          if (!error) store.put(entry, DATA_DIR + '/' + name);
        });
        this.files.set(name, stamp);
      }
      // a log the database has checkpointed and removed must not come back on the next visit
      for (const name of removed) {
        store.delete(DATA_DIR + '/' + name);
        this.files.delete(name);
      }
      if (transaction.commit) transaction.commit();
      this.lastWrite = new Promise((resolve) => {
        transaction.oncomplete = () => resolve();
        transaction.onabort = transaction.onerror = () => {
          console.warn('saves: cannot write to the browser storage: ' + transaction.error);
          resolve();
        };
      });
      return this.lastWrite;
    },
    // What the folder held when the page opened is what the storage holds.
    loaded() {
      const FS = game.FS;
      for (const name of FS.readdir(DATA_DIR)) {
        if (name === '.' || name === '..') continue;
        const st = FS.stat(DATA_DIR + '/' + name);
        if (FS.isFile(st.mode)) this.files.set(name, st.mtime.getTime() + ':' + st.size);
      }
    },
  };

  // ---- input ----
  // The event's point in canvas pixels.
  function pixelOf(event) {
    const rect = canvas.getBoundingClientRect();
    return {
      x: ((event.clientX - rect.left) * canvas.width) / rect.width,
      y: ((event.clientY - rect.top) * canvas.height) / rect.height,
    };
  }

  let activePointer = null;
  canvas.addEventListener('pointerdown', (event) => {
    audio.unlock();
    if (!game || activePointer !== null || !event.isPrimary) return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    const at = pixelOf(event);
    activePointer = event.pointerId;
    canvas.setPointerCapture(event.pointerId);
    game._web_pointer(0, at.x, at.y);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId !== activePointer) return;
    const at = pixelOf(event);
    game._web_pointer(1, at.x, at.y);
  });
  const lift = (kind) => (event) => {
    if (event.pointerId !== activePointer) return;
    activePointer = null;
    const at = pixelOf(event);
    game._web_pointer(kind, at.x, at.y);
  };
  canvas.addEventListener('pointerup', lift(2));
  canvas.addEventListener('pointercancel', lift(3));
  // no menu, selection or zoom under the finger
  for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  document.addEventListener('touchmove', (event) => event.preventDefault(), { passive: false });

  const KEYS = { Escape: 'ESCAPE', Enter: 'RETURN', ' ': 'SPACE' };
  function keyName(event) {
    if (KEYS[event.key]) return KEYS[event.key];
    if (/^[a-zA-Z]$/.test(event.key)) return event.key.toUpperCase();
    return '';
  }
  for (const [type, down] of [['keydown', 1], ['keyup', 0]]) {
    window.addEventListener(type, (event) => {
      const name = keyName(event);
      if (!game || !name || event.repeat) return;
      audio.unlock();
      game.ccall('web_key', null, ['string', 'number'], [name, down]);
    });
  }

  // ---- the page hidden, shown, closed ----
  function hide() {
    if (!game) return;
    game._web_visibility(0);
    saves.write(true);
    wakeLock.release();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      hide();
    } else if (game) {
      game._web_visibility(1);
      wakeLock.update();
    }
  });
  window.addEventListener('pagehide', hide);

  // ---- the screen stays on while a stage is played, where the browser offers it ----
  const wakeLock = {
    lock: null,
    update() {
      if (!game || !navigator.wakeLock) return;
      const scene = api.scene();
      const playing = (scene === 'Level' || scene === 'Tutorial') && document.visibilityState === 'visible';
      if (playing && !this.lock) {
        this.lock = 'asking';
        navigator.wakeLock.request('screen').then(
          (lock) => { this.lock = lock; lock.addEventListener('release', () => { this.lock = null; }); },
          () => { this.lock = null; });
      } else if (!playing && this.lock) {
        this.release();
      }
    },
    release() {
      if (this.lock && this.lock !== 'asking') this.lock.release();
      this.lock = null;
    },
  };
  setInterval(() => wakeLock.update(), 1000);

  // ---- the test interface ----
  const api = {
    ready: ready,
    firstFrameMs: null,
    frameTimes: [],
    runScript(text, options) {
      options = options || {};
      return ready.then(() => {
        const status = game.ccall('web_run_script', 'number', ['string', 'number', 'number'],
          [String(text), Number(options.seed) || 0, options.fresh ? 1 : 0]);
        const output = game.UTF8ToString(game._web_script_output());
        const errors = game.UTF8ToString(game._web_script_errors());
        const closing = /script: (\d+) passed, (\d+) failed\s*$/.exec(output);
        return saves.write(true).then(() => ({
          passed: closing ? Number(closing[1]) : 0,
          failed: closing ? Number(closing[2]) : 0,
          status: status,
          output: output,
          errors: errors,
        }));
      });
    },
    scene() {
      return game ? game.UTF8ToString(game._web_scene()) : '';
    },
    rectOf(name) {
      if (!game) return null;
      const at = game.ccall('web_rect_of', 'number', ['string'], [String(name)]);
      if (!at) return null;
      const f = game.HEAPF32.subarray(at >> 2, (at >> 2) + 4);
      const s = view.scale;
      return { x: view.x + f[0] * s, y: view.y + f[1] * s, w: f[2] * s, h: f[3] * s };
    },
    // What the device-clock check answers now (true: the clock is trusted), as the game would be told.
    checkClock() {
      return ready.then(() => new Promise((resolve) => {
        const id = ++page.lastClockCheck;
        page.clockChecks.set(id, resolve);
        game._web_check_clock(id);
      }));
    },
    // the game's own memory (the wasm heap), in bytes
    memoryBytes() { return game ? game.HEAPF32.buffer.byteLength : 0; },
    // waits until what the game last saved is in the browser's storage
    synced() { return saves.write(true); },
  };
  window.dicesiege = api;

  // ---- start: the font, the saved data, then the game ----
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play unavailable: ' + e));
  }
  const fonts = [
    new FontFace('Nanum Gothic Web', 'url(fonts/NanumGothic.woff2)', { weight: '400' }),
    new FontFace('Nanum Gothic Web', 'url(fonts/NanumGothicBold.woff2)', { weight: '700' }),
  ];
  Promise.all(fonts.map((f) => f.load().then((loaded) => document.fonts.add(loaded))))
    .catch((e) => console.warn('font: ' + e))
    .then(() => {
      // the object handed over becomes the module itself
      const module = {
        canvas: canvas,
        page: page,
        preRun: [() => {
          const FS = module.FS;
          FS.mkdir(DATA_DIR);
          FS.mount(module.IDBFS || FS.filesystems.IDBFS, {}, DATA_DIR);
          module.addRunDependency('saves');
          FS.syncfs(true, (error) => {
            if (error) console.warn('saves: cannot read the browser storage: ' + error);
            module.removeRunDependency('saves');
          });
        }],
        onRuntimeInitialized() {
          game = module;
          saves.loaded();
        },
        preMainLoop() { module.frameStart = performance.now(); },
        postMainLoop() {
          api.frameTimes.push(performance.now() - module.frameStart);
          if (api.frameTimes.length > 2000) api.frameTimes.splice(0, 1000);
        },
      };
      return window.DiceSiegeModule(module);
    });
})();
