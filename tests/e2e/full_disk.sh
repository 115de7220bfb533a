#!/usr/bin/env bash
# A full disk at start-up leaves a healthy save where it is: the run shows the saved progress, read
# without writing to the file, keeps its own changes in memory and says so, and once there is room again
# every saved value is back as it was.
# Needs a small file system to fill: mounted in a mount namespace of its own (as root, or in a user
# namespace where the system allows one); exits 77 (skipped) where it cannot.
set -u
binary=$1
. "$(dirname "$0")/mount_namespace.sh" 200k "$@"
run() { "$binary" --headless --script "$work/$1.script" --data-dir "$data"; }

cat > "$work/play.script" <<'SCRIPT'
pref set HeartAmount 3
save set diamondAmount 77
pref set currentLevelNumber 7
scene Level
print save blockByLevelType7
SCRIPT
run play > "$work/play.out" || exit 1
board=$(head -n 1 "$work/play.out")
case $board in *마왕성*) ;; *) echo "stage 7 saved no board: $board"; exit 1 ;; esac
cp "$data/dicesiege.db" "$work/saved.db"

dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null
# Another seed would lay out another board: stage 7 must show the saved one.
cat > "$work/full.script" <<SCRIPT
seed 99
expect log contains "No space left on device"
expect log contains "the file is left as it is"
expect log contains "its saved progress was loaded read-only"
expect log contains "kept in memory only"
expect pref HeartAmount == 3
expect save diamondAmount == 77
scene Level
expect "Stage Text" text == "Stage 7"
expect save blockByLevelType7 == "$board"
pref set HeartAmount 4
save set diamondAmount 5
expect pref HeartAmount == 4
SCRIPT
run full || exit 1
if ls "$data"/dicesiege.db.corrupt-* >/dev/null 2>&1; then
    echo "the healthy save was moved aside"
    exit 1
fi
cmp -s "$data/dicesiege.db" "$work/saved.db" || { echo "the save changed on the full disk"; exit 1; }

rm "$data/filler"
cat > "$work/again.script" <<SCRIPT
expect pref HeartAmount == 3
expect save diamondAmount == 77
expect pref currentLevelNumber == 7
expect save blockByLevelType7 == "$board"
SCRIPT
run again
