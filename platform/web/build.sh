#!/usr/bin/env bash
# Builds the game for the browser into OUT (default build/web): index.html and what it loads,
# static files any web server can serve. The libraries come from deps/build.sh (built once per
# machine); the game is compiled in build/web-build; the page is put together beside OUT and
# then put in its place at once. STORYGAME_JOBS sets the jobs (default: the machine's CPUs).
#
#   platform/web/build.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=${1:-build/web}
jobs=${STORYGAME_JOBS:-$(nproc 2> /dev/null || echo 2)}
deps=$(platform/web/deps/build.sh "$jobs" | tail -1)

echo "web: building the game"
mkdir -p build
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTORYGAME_WEB_DEPS="$deps" > build/web-configure.log 2>&1 ||
    { cat build/web-configure.log >&2; exit 1; }

cmake --build build/web-build -j "$jobs" --target storygame

# ---- the page, put together beside OUT ----------------------------------------------------------
stage=$out.new
rm -rf "$stage"
mkdir -p "$stage/fonts"
cp build/web-build/app/storygame.js build/web-build/app/storygame.wasm "$stage/"
cp platform/web/page/index.html platform/web/page/page.js platform/web/page/manifest.webmanifest "$stage/"
for size in 192 512; do
    convert -background none -density 96 platform/web/page/icon.svg -resize "${size}x${size}" -strip "$stage/icon-$size.png"
done

# The pack's font families (game.json "fonts"), as files: the ones fontconfig picks here (the
# regular upright face), which the game finds in the page by the names written in them.
# A family is its name or {"family": name, "scale": s}.
families=$(python3 -c 'import json, sys; print("\n".join(f if isinstance(f, str) else f.get("family", "") for f in json.load(open(sys.argv[1])).get("fonts", [])))' content/game.json)
while IFS= read -r family; do
    [[ -z "$family" ]] && continue
    match=$(fc-match -f '%{file}\t%{family}\n' "$family:weight=80:slant=0:width=100")
    file=${match%%$'\t'*}
    offered=${match#*$'\t'}
    if ! tr ',' '\n' <<< "$offered" | grep -qixF -- "$family"; then
        echo "web: the font family '$family' is not installed here (fontconfig offers $offered); the page leaves it out" >&2
        continue
    fi
    cp "$file" "$stage/fonts/"
done <<< "$families"

# The content pack and the fonts, packed into one download the game reads as files.
# (Run in the page's folder: the packer writes the data file's path into its loader.)
packer="$(em-config EMSCRIPTEN_ROOT)/tools/file_packager.py"
(cd "$stage" && python3 "$packer" storygame.data --no-node --preload "$root/content@/content" "fonts@/fonts" \
    --exclude '*.md' --exclude '*.script' --js-output=storygame-data.js) > build/web-package.log 2>&1 ||
    { cat build/web-package.log >&2; exit 1; }
rm -rf "$stage/fonts"
# Its random package id becomes the data's own digest, so that the same input packs the same.
sed -i "s/\"package_uuid\": \"[^\"]*\"/\"package_uuid\": \"$(sha256sum "$stage/storygame.data" | cut -c1-32)\"/" \
    "$stage/storygame-data.js"

# The service worker caches exactly these files under a name that changes with any of them.
files=(./ index.html page.js storygame-data.js storygame.data storygame.js storygame.wasm manifest.webmanifest icon-192.png icon-512.png)
build_id=$(cd "$stage" && cat "${files[@]:1}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${files[@]}")
sed -e "s/@BUILD@/$build_id/" -e "s|@FILES@|[${list%,}]|" platform/web/page/service-worker.js > "$stage/service-worker.js"

# An unchanged build leaves OUT as it is (a page being served keeps its files).
if cmp -s "$stage/service-worker.js" "$out/service-worker.js"; then
    rm -rf "$stage"
    echo "web: $out/ is up to date (build $build_id)"
    exit 0
fi
rm -rf "$out"
mv "$stage" "$out"
size=$(du -cb "$out"/* | tail -1 | cut -f1)
echo "web: built $out/ ($(( size / 1024 )) KiB, build $build_id)"

