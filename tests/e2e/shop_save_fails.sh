#!/usr/bin/env bash
# A purchase in a data directory that cannot be written (here mounted read-only) is called off: no diamonds
# are taken, nothing is granted, the toast says so, and the save is left as it was.
# Needs a file system it can mount read-only: mounted in a mount namespace of its own (as root, or in a user
# namespace where the system allows one); exits 77 (skipped) where it cannot.
set -u
binary=$1
. "$(dirname "$0")/mount_namespace.sh" 2m "$@"
run() { "$binary" --headless --script "$work/$1.script" --data-dir "$data"; }

cat > "$work/before.script" <<'SCRIPT'
save set diamondAmount 170
save set GOLD_MINE 2
pref set HeartAmount 3
SCRIPT
run before > /dev/null || exit 1
cp "$data/dicesiege.db" "$work/saved.db"
if ! mount -o remount,ro "$data" 2>/dev/null; then
    echo "skipped: cannot remount the tmpfs read-only"
    exit 77
fi

cat > "$work/buy.script" <<'SCRIPT'
expect log contains "kept in memory only"
scene "Map System"
frames 1
expect "Diamond Amount" text == 170
press "Heart Shop Button"
wait 0.3
press "Large Heart Button"
frames 1
expect "Diamond Amount" text == 170
expect "Heart Status" text == 3
expect "HUD Toast" active == true
expect "Toast Description" text contains "구매를 취소했어요"
expect "After Purchase Effect Canvas" alpha == 0
expect log contains "largeheart was not bought"
pref set currentLevelNumber 5
scene Level
wait 3
press "New Land Close Button"
press "Gold Mine Button"
expect "Item Controller" armed == GOLD_MINE
press "Item Guide Close Button"
press "Explosive Warehouse Button"
press "Buy 1 Button"
frames 1
expect "Diamond Amount" text == 170
expect "Explosive Warehouse Amount" text == 0
expect save diamondAmount == 170
expect pref HeartAmount == 3
SCRIPT
run buy || exit 1
cmp -s "$data/dicesiege.db" "$work/saved.db" || { echo "the save changed in the read-only directory"; exit 1; }

umount "$data"
mount -t tmpfs -o size=2m tmpfs "$data" || exit 1
cp "$work/saved.db" "$data/dicesiege.db"
cat > "$work/after.script" <<'SCRIPT'
expect save diamondAmount == 170
expect save GOLD_MINE == 2
expect pref HeartAmount == 3
SCRIPT
run after
