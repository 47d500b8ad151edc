#!/usr/bin/env bash
# Redraws the README pictures with the game itself: gridiron --headless with scripted replays.
# Usage: tools/readme_shots/make_readme_shots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/docs/readme}"
game="$build/host/gridiron"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One hold of 0.58 s at the centre: with seed 5 the first kick of either game scores.
cat > "$work/kick.txt" <<'R'
# size 540x960, seed 5
1.0000 down 0 270.0 480.0
1.5833 up 0 270.0 480.0
R
# A tap starts the timed game's clock; the weak kick misses, so time runs out with no goal.
cat > "$work/tap.txt" <<'R'
# size 540x960, seed 5
1.0000 down 0 270.0 480.0
1.0500 up 0 270.0 480.0
R

shot() {  # NAME FRAMES [gridiron options...]
  local name="$1" frames="$2"
  shift 2
  "$game" --headless --size 540x960 --seed 5 --data-dir "$work/data-$name" --frames "$frames" \
    --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
  echo "wrote $out/$name.png"
}

shot waiting 60
shot flight 126 --replay "$work/kick.txt"
shot goal 176 --replay "$work/kick.txt"
shot timed_end_coins 2000 --start bonus --replay "$work/kick.txt"
shot timed_end_whoops 2000 --start bonus --replay "$work/tap.txt"

# The field-goal screens large, as a 1080x1920 phone shows them (docs/screens/): the same replays,
# whose presses land inside the full-screen input area at either size.
screens="$root/docs/screens"
mkdir -p "$screens"
big_shot() {  # NAME FRAMES [gridiron options...]
  local name="$1" frames="$2"
  shift 2
  "$game" --headless --size 1080x1920 --seed 5 --data-dir "$work/big-$name" --frames "$frames" \
    --screenshot "$screens/$name.png" "$@" >/dev/null 2>&1
  echo "wrote $screens/$name.png"
}
big_shot fieldgoal_waiting 60
big_shot fieldgoal_flight 126 --replay "$work/kick.txt"
big_shot fieldgoal_goal 176 --replay "$work/kick.txt"
big_shot fieldgoal_end_coins 2000 --start bonus --replay "$work/kick.txt"
big_shot fieldgoal_end_whoops 2000 --start bonus --replay "$work/tap.txt"

# The main mode (seed 2): the recorded play-through, cut at the frame each picture shows.
run="$root/tools/readme_shots/main_run.replay"
cat > "$work/quit.txt" <<'R'
# size 540x960, seed 2, start main
1.5000 key 6
R
main_shot() {  # NAME FRAMES [gridiron options...]
  local name="$1" frames="$2"
  shift 2
  "$game" --headless --size 540x960 --seed 2 --start main --data-dir "$work/data-$name" \
    --frames "$frames" --screenshot "$out/$name.png" "$@" >/dev/null 2>&1
  echo "wrote $out/$name.png"
}
main_shot main_menu 90
main_shot main_quit 120 --replay "$work/quit.txt"
main_shot main_tutorial 150 --replay "$run"
main_shot main_gameover_best 1175 --replay "$run"
main_shot main_gameover 1458 --replay "$run"
# Progress 9 of 10 before the run: its 7 points earn the field-goal bonus.
mkdir -p "$work/data-main_gameover_bonus"
sed 's/"score_bonus_current": 0/"score_bonus_current": 9/' "$root/assets/files/config.json" |
  "$build/tools/crgtool" encrypt - > "$work/data-main_gameover_bonus/gridiron_playbook_store1.crg"
main_shot main_gameover_bonus 1175 --replay "$run"

# The shop, on its own (seed 1), from a save holding 900 coins: tools/readme_shots/shop.replay.
shop_run="$root/tools/readme_shots/shop.replay"
shop_shot() {  # NAME FRAMES
  local name="$1" frames="$2"
  mkdir -p "$work/data-$name"
  sed 's/"coins": 0/"coins": 900/' "$root/assets/files/config.json" |
    "$build/tools/crgtool" encrypt - > "$work/data-$name/gridiron_playbook_store1.crg"
  "$game" --headless --size 540x960 --seed 1 --data-dir "$work/data-$name" --frames "$frames" \
    --replay "$shop_run" --screenshot "$out/$name.png" >/dev/null 2>&1
  echo "wrote $out/$name.png"
}
shop_shot shop_bought 195
shop_shot shop 270
shop_shot shop_social 312
