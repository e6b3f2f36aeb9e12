#!/usr/bin/env bash
# Crash soak of the player's save: the bot plays on through the levels in one data folder
# while the game is killed (SIGKILL) at random moments; after each run the store must
# pass its integrity check, progress must not go backwards and the next start must load.
#
#   tests/soak/crash_soak.sh GAME [RUNS=200] [SEED=1] [MAX_DELAY_MS=200]
#
# A headless level plays in about a tenth of a second of real time, so kills fall in
# 0 to MAX_DELAY_MS; some runs finish first and count as completed. Not part of ctest.
set -uo pipefail

usage() {
    echo "usage: $0 GAME [RUNS=200] [SEED=1] [MAX_DELAY_MS=200]" >&2
    exit 2
}

[[ $# -ge 1 && $# -le 4 ]] || usage
game=$1
runs=${2:-200}
seed=${3:-1}
maxDelayMs=${4:-200}
[[ -x $game ]] || { echo "$0: $game is not an executable game" >&2; exit 2; }
for value in "$runs" "$seed" "$maxDelayMs"; do
    [[ $value =~ ^[0-9]+$ ]] || { echo "$0: '$value' is not a whole number" >&2; usage; }
done
command -v python3 >/dev/null || { echo "$0: needs python3 (for the store check)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/crash-soak.XXXXXX")
data=$work/data
mkdir -p "$data"
RANDOM=$seed # a seed repeats its kill delays

# Reads the store of folder $1 from a scratch copy (so the player's files stay exactly as
# the killed game left them), checks it against the progress file $2 of the last check
# and writes the new progress there. Prints "next N won W gold G" or "FAIL: why" lines.
checkStore() {
    python3 - "$1" "$2" <<'PY'
import json, os, shutil, sqlite3, sys, tempfile

folder, progressFile = sys.argv[1], sys.argv[2]
store = os.path.join(folder, "save.db")
if not os.path.exists(store):
    print("next 1 won 0 gold 0")  # killed before the first save: nothing to lose yet
    sys.exit(0)

scratch = tempfile.mkdtemp()
try:
    for suffix in ("", "-wal"):
        if os.path.exists(store + suffix):
            shutil.copy2(store + suffix, os.path.join(scratch, "save.db" + suffix))
    try:
        db = sqlite3.connect("file:" + os.path.join(scratch, "save.db") + "?mode=ro", uri=True)
        check = [row[0] for row in db.execute("PRAGMA integrity_check")]
        rows = dict(db.execute("SELECT key, value FROM kv WHERE key IN ('levelBean', 'playerGolds')"))
        db.close()
    except sqlite3.Error as error:
        print(f"FAIL: save.db does not open: {error}")
        sys.exit(0)
finally:
    shutil.rmtree(scratch)

if check != ["ok"]:
    print("FAIL: save.db integrity_check: " + "; ".join(check[:5]))
    sys.exit(0)

try:
    levels = json.loads(rows["levelBean"]) if "levelBean" in rows else []
    stars = {str(entry["levelId"]): int(entry["levelStar"]) for entry in levels}
except (ValueError, TypeError, KeyError) as error:
    print(f"FAIL: levelBean does not read: {error}")
    sys.exit(0)
gold = rows.get("playerGolds")
if gold is not None and not isinstance(gold, int):
    print(f"FAIL: playerGolds is not a whole number: {gold!r}")
    sys.exit(0)

won = sum(1 for s in stars.values() if s > 0)
before = {"stars": {}, "won": 0, "gold": None}
if os.path.exists(progressFile):
    with open(progressFile) as f:
        before = json.load(f)
failures = []
for level, had in before["stars"].items():
    now = stars.get(level, 0)
    if now < had:
        failures.append(f"level {level} stars went from {had} to {now}")
if won < before["won"]:
    failures.append(f"levels won went from {before['won']} to {won}")
if before["gold"] is not None and (gold is None or gold < before["gold"]):
    failures.append(f"playerGolds went from {before['gold']} to {gold}")
for failure in failures:
    print("FAIL: " + failure)
if not failures:
    with open(progressFile, "w") as f:
        json.dump({"stars": stars, "won": won, "gold": gold}, f)

unplayed = [int(entry["levelId"]) for entry in levels if int(entry["levelStar"]) == 0]
print(f"next {unplayed[0] if unplayed else 1} won {won} gold {gold if gold is not None else 0}")
PY
}

failures=0
killed=0
completed=0
wins=0
next=1
won=0
gold=0

fail() {
    echo "run $1: $2"
    failures=$((failures + 1))
    local keep=$work/failed-run-$1
    [[ -d $keep ]] || cp -a "$data" "$keep"
}

for ((run = 1; run <= runs; ++run)); do
    delayMs=$((RANDOM % (maxDelayMs + 1)))
    # Every second run replays a won level (1 to 5), whose save must keep the better stars.
    level=$next
    ((run % 2 == 0 && won > 0)) && level=$(((run / 2) % (won < 5 ? won : 5) + 1))
    "$game" --headless --scene "Level $level" --autoplay --seed $((seed * 100000 + run)) --seconds 300 \
        --data-dir "$data" >"$work/report.json" 2>"$work/stderr.txt" &
    pid=$!
    sleep "$(printf '%d.%03d' $((delayMs / 1000)) $((delayMs % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null # no "Killed" line from the shell
    status=$?
    if ((status == 128 + 9)); then
        killed=$((killed + 1))
    elif ((status == 0)); then
        completed=$((completed + 1))
        grep -Eq '"outcome": *"win"' "$work/report.json" && wins=$((wins + 1))
    else
        fail "$run" "Level $level exited with $status before the kill: $(tail -n 1 "$work/stderr.txt")"
    fi

    while IFS= read -r line; do
        case $line in
        FAIL:*) fail "$run" "${line#FAIL: } (after Level $level, kill at ${delayMs} ms)" ;;
        next\ *) read -r _ next _ won _ gold <<<"$line" ;;
        esac
    done < <(checkStore "$data" "$work/progress.json")

    if ! "$game" --headless --frames 5 --data-dir "$data" >/dev/null 2>"$work/stderr.txt"; then
        fail "$run" "the next start refuses the save: $(tail -n 1 "$work/stderr.txt")"
    fi
done

echo "runs: $runs (seed $seed, kills within 0-${maxDelayMs} ms)"
echo "killed mid-run: $killed"
echo "completed runs: $completed (won: $wins)"
echo "levels won in the save: $won (next level $next, gold $gold)"
echo "failures: $failures"
if ((failures > 0)); then
    echo "data folder kept for inspection: $work (failed-run-N: the folder as the failing check found it)"
    exit 1
fi
rm -rf "$work"
