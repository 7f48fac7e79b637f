#!/usr/bin/env bash
# Builds the pack checker against the default build's libraries and runs it on content/ with
# the chapter drafts of tools/art/chapters/ and their English texts.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD:-$root/build/default}
out=$build/tools/art
mkdir -p "$out"
g++ -std=c++20 -O1 -Wall -Wextra -I"$root" -I/usr/include/SDL2 "$root/tools/art/pack_check.cpp" -o "$out/pack_check" \
  "$build/story/libsg_game.a" "$build/services/libsg_services.a" "$build/platform/libsg_platform.a" \
  -lsqlite3 -licuuc -licui18n
args=()
for n in 0 1 2 3 4; do
  texts=$root/content/Languages/chapter$((n + 1))/local_en.txt
  [[ $n == 0 ]] && texts=$root/tools/art/chapter0_en.txt
  args+=("$root/tools/art/chapters/chapter$n.json" "$texts")
done
"$out/pack_check" "$root/content" "${args[@]}"
