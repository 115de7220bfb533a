#!/usr/bin/env bash
# A run on a data folder that another run holds says that the game is already running with that folder and
# exits with status 1, having touched nothing in it; on a folder of its own it plays as ever.
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"
cat > "$work/play.script" <<'SCRIPT'
save set diamondAmount 77
expect save diamondAmount == 77
SCRIPT
"$binary" --headless --script "$work/play.script" --data-dir "$data" > /dev/null 2>&1 || { echo "a first run failed"; exit 1; }

listing() { (cd "$data" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
# the lock another run would hold, taken here by the system's own tool on the same file
flock -n "$data/dicesiege.lock" "$binary" --headless --script "$work/play.script" --data-dir "$data" \
  > "$work/out" 2> "$work/err"
status=$?
[ "$status" -eq 1 ] || { echo "a second run exited with $status, not 1"; cat "$work/out" "$work/err"; exit 1; }
grep -q "already running with the data folder $data" "$work/err" || { echo "no clear message:"; cat "$work/err"; exit 1; }
[ ! -s "$work/out" ] || { echo "the second run played:"; cat "$work/out"; exit 1; }
[ "$(listing)" = "$before" ] || { echo "the second run touched the folder:"; diff <(echo "$before") <(listing); exit 1; }

# two runs at once, each on a folder of its own
mkdir -p "$work/a" "$work/b"
"$binary" --headless --script "$work/play.script" --data-dir "$work/a" > "$work/a.out" 2>&1 &
first=$!
"$binary" --headless --script "$work/play.script" --data-dir "$work/b" > "$work/b.out" 2>&1 || { echo "run b failed"; cat "$work/b.out"; exit 1; }
wait "$first" || { echo "run a failed"; cat "$work/a.out"; exit 1; }
echo "second instance refused, folder untouched"
