#!/usr/bin/env bash
# The web build: installs what is missing (emscripten, chromium, dpkg-dev and a deb-src entry),
# builds SDL2, SDL2_mixer, Bullet, zlib and Dear ImGui for WebAssembly from Debian's source
# packages once (cached under ~/.cache/nailrush-web, keyed by source and emscripten versions),
# then builds the game into build-web/.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build-web/ on http://127.0.0.1:8080/ (PORT=...;
#                             compressed, with validators: web/serve.mjs)
#   scripts/web.sh --test     build, then run the browser tests in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

mode=build
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --deps) mode=deps ;;
  *) echo "usage: scripts/web.sh [--serve|--test]" >&2; exit 2 ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Debian's emscripten finds its node modules (acorn, ...) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

PACKAGES=(emscripten chromium dpkg-dev cmake ninja-build python3 python3-fonttools fonts-dejavu-core
  libglm-dev nlohmann-json3-dev libstb-dev)
SRC_LIST=/etc/apt/sources.list.d/nailrush-web-src.sources

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  # node and npm may come from elsewhere than Debian (whose nodejs conflicts with other npms).
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  local need_update=0
  if ! grep -rqs '^Types: *deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "web: adding a deb-src entry for bookworm main"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
      $SUDO tee "$SRC_LIST" >/dev/null
    need_update=1
  fi
  if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

install_missing

# --- the dependency prefix: SDL2, SDL2_mixer (WAV only), Bullet, zlib and Dear ImGui as static wasm
# libraries ---
# Bump when the recipe below changes, so caches built by an older recipe are not reused.
RECIPE=2
SOURCES=(libsdl2 libsdl2-mixer bullet zlib imgui)
CACHE_ROOT=${NAILRUSH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nailrush-web}
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

source_versions() {
  apt-get source --print-uris "${SOURCES[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | sort
}

deps_key() {
  local versions emver
  versions=$(source_versions)
  if [ "$(echo "$versions" | grep -c .)" -ne ${#SOURCES[@]} ]; then
    echo "web: cannot find the source packages ${SOURCES[*]} (is the deb-src entry there?)" >&2
    exit 1
  fi
  emver=$(emcc --version 2>/dev/null | head -1)
  printf '%s\n%s\nrecipe %s\n' "$versions" "$emver" "$RECIPE" | sha256sum | cut -c1-16
}

build_deps() {
  local prefix=$1
  WORK=$(mktemp -d)
  trap 'rm -rf "$WORK"' EXIT
  local work=$WORK
  echo "web: building SDL2, SDL2_mixer, Bullet, zlib and Dear ImGui for WebAssembly into $prefix (once)"
  (cd "$work" && apt-get source --download-only -qq "${SOURCES[@]}" >/dev/null)
  local dsc
  for dsc in "$work"/*.dsc; do
    (cd "$work" && dpkg-source -q -x "$(basename "$dsc")" >/dev/null)
  done
  local stage="$prefix.partial"
  rm -rf "$stage"
  mkdir -p "$stage"
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage"
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF)

  local sdl mixer bullet
  sdl=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*')
  mixer=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*')
  bullet=$(find "$work" -maxdepth 1 -type d -name 'bullet-*')

  emcmake cmake -S "$sdl" -B "$work/b-sdl" "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF >"$work/sdl.log" 2>&1 || { tail -40 "$work/sdl.log"; exit 1; }
  cmake --build "$work/b-sdl" -j"$jobs" --target install >>"$work/sdl.log" 2>&1 ||
    { tail -40 "$work/sdl.log"; exit 1; }

  emcmake cmake -S "$mixer" -B "$work/b-mixer" "${common[@]}" -DSDL2_DIR="$stage/lib/cmake/SDL2" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF \
    >"$work/mixer.log" 2>&1 || { tail -40 "$work/mixer.log"; exit 1; }
  cmake --build "$work/b-mixer" -j"$jobs" --target install >>"$work/mixer.log" 2>&1 ||
    { tail -40 "$work/mixer.log"; exit 1; }

  emcmake cmake -S "$bullet" -B "$work/b-bullet" "${common[@]}" -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    >"$work/bullet.log" 2>&1 || { tail -40 "$work/bullet.log"; exit 1; }
  cmake --build "$work/b-bullet" -j"$jobs" --target install >>"$work/bullet.log" 2>&1 ||
    { tail -40 "$work/bullet.log"; exit 1; }

  # zlib: its C files into one static library (its own build also makes a shared one).
  local zlib f
  zlib=$(find "$work" -maxdepth 1 -type d -name 'zlib-*')
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib/$f.c" -o "$work/z-$f.o" 2>>"$work/zlib.log" || { tail -40 "$work/zlib.log"; exit 1; }
  done
  emar rcs "$stage/lib/libz.a" "$work"/z-*.o
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$stage/include/"

  # Dear ImGui: its core and the OpenGL 3 backend for GL ES 3 (WebGL 2), with the stb parts it
  # bundles (compiled static into it, so they meet no other copy of stb).
  local imgui
  imgui=$(find "$work" -maxdepth 1 -type d -name 'imgui-*')
  for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_opengl3; do
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -c "$imgui/$f.cpp" \
      -o "$work/imgui-$(basename "$f").o" 2>>"$work/imgui.log" || { tail -40 "$work/imgui.log"; exit 1; }
  done
  emar rcs "$stage/lib/libimgui.a" "$work"/imgui-*.o
  mkdir -p "$stage/include/imgui/backends"
  cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h \
    "$stage/include/imgui/"
  cp "$imgui"/backends/imgui_impl_opengl3.h "$imgui"/backends/imgui_impl_opengl3_loader.h \
    "$stage/include/imgui/backends/"

  source_versions >"$stage/SOURCES"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
}

ensure_deps() {
  DEPS_PREFIX="$CACHE_ROOT/$(deps_key)"
  mkdir -p "$CACHE_ROOT"
  # Two builds at once (CI jobs sharing a cache) wait for each other instead of both building.
  exec 9>"$CACHE_ROOT/.lock"
  flock 9
  if [ ! -f "$DEPS_PREFIX/SOURCES" ]; then
    build_deps "$DEPS_PREFIX"
  fi
  flock -u 9
}

ensure_deps
[ "$mode" = deps ] && { echo "web: dependencies in $DEPS_PREFIX"; exit 0; }

# --- the game ---
# The header-only libraries, copied so the system include folder stays out of the wasm build.
HEADERS=build-web/headers
mkdir -p "$HEADERS"
cp -ru /usr/include/glm /usr/include/nlohmann /usr/include/stb "$HEADERS"/

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DNAILRUSH_TESTS=OFF \
  -DNAILRUSH_WEB_PREFIX="$DEPS_PREFIX" -DNAILRUSH_WEB_HEADERS="$ROOT/$HEADERS" >/dev/null
cmake --build build-web -j"$jobs"

case "$mode" in
  serve)
    exec node web/serve.mjs build-web
    ;;
  test)
    exec tests/web/run.sh "${@:2}"
    ;;
esac
