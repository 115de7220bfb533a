#!/usr/bin/env python3
"""Puts the browser build together: the page, the compiled game, the pictures and sounds, the fonts
subsetted to the letters the game shows, and a service worker that caches exactly these files."""
import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = ROOT / "web" / "site"
FONT_DIR = pathlib.Path("/usr/share/fonts/truetype/nanum")
FONTS = {"NanumGothic.woff2": "NanumGothic.ttf", "NanumGothicBold.woff2": "NanumGothicBold.ttf"}
# where the game's texts live: every letter in them is kept in the fonts
TEXT_FOLDERS = ["app", "audio", "core", "economy", "engine", "hud", "progress", "scenes", "shops", "special",
                "tutorial", "assets/tutorial"]
TEXT_SUFFIXES = {".cpp", ".h", ".txt"}
# Chromium's font sanitiser refuses the hinting tool's tables (an empty TSI3 among them)
DROPPED_TABLES = ["TSI0", "TSI1", "TSI2", "TSI3", "TSI5", "DSIG"]
# home screens want bitmaps of these sizes beside the vector icon
ICON_SIZES = [192, 512]


def letters_of_the_game():
    letters = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                letters.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F)
    # the typographic marks and the Hangul a text may be built from at run time stay as they are found
    return "".join(sorted(c for c in letters if c.isprintable()))


def make_fonts(out):
    out.mkdir(parents=True, exist_ok=True)
    letters = letters_of_the_game()
    unicodes = ",".join(f"U+{ord(c):04X}" for c in letters)
    for woff2, ttf in FONTS.items():
        target = out / woff2
        source = FONT_DIR / ttf
        subprocess.run(["pyftsubset", str(source), f"--unicodes={unicodes}", "--flavor=woff2",
                        "--layout-features=*", f"--drop-tables+={','.join(DROPPED_TABLES)}",
                        f"--output-file={target}"], check=True)


def make_icons(site):
    for size in ICON_SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--background-color", "#000000",
                        "--output", str(site / f"icon-{size}.png"), str(PAGE / "icon.svg")], check=True)


def copy(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source, target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    args = parser.parse_args()
    site = args.site
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for name in ["index.html", "dicesiege.js", "manifest.webmanifest", "icon.svg"]:
        copy(PAGE / name, site / name)
    for name in ["game.js", "game.wasm", "game.data"]:
        copy(args.build / name, site / name)
    for picture in sorted((ROOT / "assets").glob("*.svg")):
        copy(picture, site / "assets" / picture.name)
    for sound in sorted((ROOT / "assets" / "sounds").glob("*.ogg")):
        copy(sound, site / "assets" / "sounds" / sound.name)
    make_fonts(site / "fonts")
    make_icons(site)

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((site / name).read_bytes())
    build = digest.hexdigest()[:16]
    cached = ["./"] + files
    worker = (PAGE / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("'__BUILD__'", json.dumps(build)).replace("__FILES__", json.dumps(cached))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    (site / "build.json").write_text(json.dumps({"build": build, "files": cached}, indent=1) + "\n")
    print(f"site: {site} ({len(files)} files, build {build})")


if __name__ == "__main__":
    main()
