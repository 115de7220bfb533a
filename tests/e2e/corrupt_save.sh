#!/usr/bin/env bash
# A damaged save database is moved aside untouched, the game starts from defaults and says so.
set -u
binary=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf 'not a database at all' > "$data/dicesiege.db"
cat > "$data/check.script" <<'SCRIPT'
expect log contains "moved it to"
expect pref HeartAmount == missing
pref set HeartAmount 3
expect pref HeartAmount == 3
SCRIPT
"$binary" --headless --script "$data/check.script" --data-dir "$data" || exit 1
moved=$(ls "$data"/dicesiege.db.corrupt-* 2>/dev/null | head -n 1)
[ -n "$moved" ] || { echo "the damaged file was not kept"; exit 1; }
[ "$(cat "$moved")" = "not a database at all" ] || { echo "the damaged file changed"; exit 1; }
# the fresh database kept what the first run wrote
printf 'expect pref HeartAmount == 3\n' > "$data/again.script"
"$binary" --headless --script "$data/again.script" --data-dir "$data"
