#!/usr/bin/env bash
# One row of the fault table: the saves or the clock go wrong as they do on a phone, and the game still plays
# the stage chosen, grants nothing the clock check refused, loses nothing already held, and says once in the
# log what happened.
# usage: fault_table.sh BINARY ROW
# Rows on a file system of their own (a full disk, a read-only folder) run in a mount namespace (as root, or in
# a user namespace where the system allows one); they exit 77 (skipped) where they cannot.
set -u
binary=$1
row=$2
here=$(dirname "$0")

case $row in
full_disk_* | read_only_*) . "$here/../e2e/mount_namespace.sh" 2m "$@" ;;
*)
    work=$(mktemp -d)
    data=$work/data
    mkdir "$data"
    trap 'rm -rf "$work"' EXIT
    ;;
esac

# run NAME: plays $work/NAME.script on the data folder; its output in NAME.out, its log in NAME.err
run() { "$binary" --headless --script "$work/$1.script" --data-dir "${2:-$data}" >"$work/$1.out" 2>"$work/$1.err"; }
fail() {
    echo "$row: $*"
    exit 1
}
# played NAME: the script ran and every check held
played() { run "$1" "${2:-}" || fail "$(cat "$work/$1.out")"$'\n'"$(grep -v '^\[INFO\]\|^\[DEBUG\]' "$work/$1.err" | tail -n 20)"; }
# once NAME TEXT: the log of that run says TEXT on exactly one line
once() {
    local count
    count=$(grep -c -- "$2" "$work/$1.err")
    [ "$count" = 1 ] || fail "the log says \"$2\" $count times, not once:"$'\n'"$(grep -- "$2" "$work/$1.err" | head -n 5)"
}

# What a player holds before the fault: three hearts, 77 diamonds, stage 1 cleared.
write_progress_script() {
    cat >"$work/progress.script" <<'SCRIPT'
pref set HeartAmount 3
pref set HeartTargetTimeStamp 1767226200
pref set "Level 1" 1
pref set "LevelStar 1" 3
save set diamondAmount 77
SCRIPT
}
write_progress() {
    write_progress_script
    played progress
}
# ... and still holds once the fault is gone
check_progress() {
    cat >"$work/kept.script" <<'SCRIPT'
expect pref HeartAmount == 3
expect pref "Level 1" == 1
expect pref "LevelStar 1" == 3
expect save diamondAmount == 77
SCRIPT
    played kept
}
# The progress, then the game killed while it runs: its log and the log's index are left beside the file.
write_progress_and_kill() {
    write_progress_script
    for _ in $(seq 40); do echo "wait 3600"; done >>"$work/progress.script"
    "$binary" --headless --script "$work/progress.script" --data-dir "$data" >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 100); do
        [ -e "$data/dicesiege.db-wal" ] && [ -s "$data/dicesiege.db-wal" ] && break
        sleep 0.05
    done
    sleep 0.3
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    [ -s "$data/dicesiege.db-wal" ] || fail "the killed run left no log"
}
# Stage 2 chosen on the map and started: it is stage 2 that plays, and it takes a heart.
# write_play HEARTS [FIRST-LINES] <<'CHECKS': the hearts held after it, what comes before and after it
write_play() {
    cat >"$work/play.script" <<SCRIPT
${2:-}
scene "Map System"
frames 1
press "Level 2"
press "Start Button"
wait 0.5
expect scene == Level
expect "Stage Text" text == "Stage 2"
expect "Heart Controller" heartAmount == $1
$(cat)
SCRIPT
}
fill_disk() { dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null; }

case $row in
full_disk_at_start)
    write_progress
    cp "$data/dicesiege.db" "$work/saved.db"
    fill_disk
    write_play 2 <<'SCRIPT'
expect log contains "No space left on device"
expect log contains "kept in memory only"
SCRIPT
    played play
    once play "progress of this run is kept in memory only"
    cmp -s "$data/dicesiege.db" "$work/saved.db" || fail "the save changed on the full disk"
    rm "$data/filler"
    check_progress
    ;;
full_disk_after_start)
    # the database opens (its log is there from a run that was killed), then no write finds room
    write_progress_and_kill
    fill_disk
    write_play 2 <<'SCRIPT'
expect "Heart Status" text == 2
SCRIPT
    played play
    once play "store: .*\(No space left on device\|database or disk is full\)"
    rm "$data/filler"
    check_progress
    ;;
read_only_folder | read_only_folder_with_log)
    if [ "$row" = read_only_folder ]; then write_progress; else write_progress_and_kill; fi
    cp -a "$data" "$work/saved"
    mount -o remount,ro "$data" 2>/dev/null || {
        echo "skipped: cannot remount the tmpfs read-only"
        exit 77
    }
    write_play 2 <<'SCRIPT'
expect log contains "kept in memory only"
expect save diamondAmount == 77
SCRIPT
    played play
    once play "progress of this run is kept in memory only"
    diff -r "$data" "$work/saved" >/dev/null || fail "the read-only folder changed"
    umount "$data"
    mount -t tmpfs -o size=2m tmpfs "$data" || fail "cannot mount the tmpfs again"
    cp -a "$work/saved/." "$data/"
    check_progress
    ;;
folder_is_a_file)
    printf 'my notes\n' >"$work/notes"
    write_play 2 'pref set HeartAmount 3
pref set "Level 1" 1' </dev/null
    played play "$work/notes"
    once play "notes"
    [ "$(cat "$work/notes")" = "my notes" ] || fail "the file named as the data folder changed"
    ;;
corrupt_database | truncated_database | foreign_database)
    case $row in
    corrupt_database) printf 'not a database at all' >"$data/dicesiege.db" ;;
    truncated_database)
        write_progress
        head -c 3000 "$data/dicesiege.db" >"$work/cut" && mv "$work/cut" "$data/dicesiege.db"
        ;;
    foreign_database)
        # another program's database at our file's name: tables of our names, but not ours
        cp "$here/foreign.db" "$data/dicesiege.db"
        ;;
    esac
    cp "$data/dicesiege.db" "$work/damaged"
    write_play 4 'expect log contains "moved it to"
expect pref HeartAmount == missing
pref set "Level 1" 1' </dev/null
    played play
    once play "moved it to"
    moved=$(ls "$data"/dicesiege.db.corrupt-* 2>/dev/null | head -n 1)
    [ -n "$moved" ] || fail "the damaged file was not kept"
    cmp -s "$moved" "$work/damaged" || fail "the damaged file changed"
    ;;
hearts_clock_back | hearts_clock_forward)
    # three hearts, the next due at 1767226200: the device clock jumps and its check fails
    if [ "$row" = hearts_clock_back ]; then jump=1766225600; else jump=1767326200; fi
    cat >"$work/play.script" <<SCRIPT
clock 1767225600
pref set HeartAmount 3
pref set HeartTargetTimeStamp 1767226200
pref set "Level 1" 1
timecheck no
clock $jump
scene "Map System"
wait 2
expect "Heart Controller" heartAmount == 3
press "Level 2"
press "Start Button"
wait 0.5
expect "Stage Text" text == "Stage 2"
expect "Heart Controller" heartAmount == 2
pause
quit
SCRIPT
    played play
    once play '^\[WARN\] hearts:'
    # The right clock again, a minute after the due time. Set back, the clock left the target as it was: that
    # one heart is owed, no more. Set forward, the stage restarted the recharge from the wrong clock: a heart
    # may come now or within 600 s, but never later and never more than one.
    if [ "$row" = hearts_clock_back ]; then
        owed='expect "Heart Controller" heartAmount == 3'
    else
        owed='expect "Heart Controller" heartAmount <= 3
expect "Heart Controller" heartTargetTimeStamp <= 1767226862'
    fi
    cat >"$work/again.script" <<SCRIPT
clock 1767226260
timecheck yes
expect pref HeartAmount == 2
scene "Map System"
wait 2
expect "Heart Controller" heartAmount >= 2
$owed
SCRIPT
    played again
    ;;
box_clock_back | box_clock_forward)
    # the box collected at T, so closed until T + 900; the device clock jumps and its check fails
    if [ "$row" = box_clock_back ]; then jump=1766225600; else jump=1767326200; fi
    cat >"$work/collect.script" <<'SCRIPT'
clock 1767225600
pref set "Level 1" 1
pref set RewardTargetTimeStamp 1767225000
pref set IsPossibleReward 1
ads ready
scene "Map System"
frames 1
wait 1.5
press "Reward Box"
ad finish
wait 2
press "Collect Button"
wait 0.5
expect "Reward Controller" isPossibleReward == 0
print "Reward Controller" rewardTargetTimeStamp
quit
SCRIPT
    played collect
    target=$(head -n 1 "$work/collect.out")
    # Set back, the box stays closed. Set forward past its target it may open, as its tick asks no clock check
    # (a reward is still a video away), but its target stays where the collect put it.
    if [ "$row" = box_clock_back ]; then closed='expect "Reward Controller" isPossibleReward == 0'; else closed=; fi
    cat >"$work/play.script" <<SCRIPT
clock $jump
timecheck no
scene "Map System"
wait 2
$closed
expect "Reward Controller" rewardTargetTimeStamp == $target
pause
quit
SCRIPT
    played play
    [ "$row" = box_clock_forward ] || once play '^\[WARN\] reward box:'
    # the right clock, a minute after the collect: still closed, until its target
    cat >"$work/again.script" <<SCRIPT
clock 1767225660
timecheck yes
scene "Map System"
wait 2
$closed
expect "Reward Controller" rewardTargetTimeStamp == $target
SCRIPT
    played again
    ;;
*)
    echo "no row $row"
    exit 2
    ;;
esac
