#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's own source packages:
# fetched by apt-get through a private source list (the system's apt lists stay as they are),
# checked against each .dsc's Checksums-Sha256, unpacked with Debian's patches, built with
# emscripten and installed into a prefix cached outside the clone, one per set of versions.
# Nothing else is downloaded: emscripten's ports would fetch from the internet.
#
# Usage: scripts/web-deps.sh            prints the prefix (building it first when missing)
# Env:   JB_WEB_CACHE   cache root (default ${XDG_CACHE_HOME:-$HOME/.cache}/jarbloom-web)
#        JB_WEB_JOBS    parallel build jobs (default 6: the build machines are shared)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The source packages, pinned: name=version as apt-get source takes them.
packages=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "sqlite3=3.40.1-2+deb12u2"
  "libpng1.6=1.6.39-2+deb12u5"
  "zlib=1:1.2.13.dfsg-1"
  "pugixml=1.13-0.2"
)

jobs="${JB_WEB_JOBS:-6}"
cache_root="${JB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/jarbloom-web}"
emcc_version="$(emcc --version 2>/dev/null | head -n1 || true)"
if [ -z "$emcc_version" ]; then
  echo "web-deps: emcc not found (scripts/web-packages.txt lists what the web build needs)" >&2
  exit 1
fi
# Bumped whenever a library's build flags below change, so the cached prefix is built again.
recipe=1
key="$( { printf '%s\n' "${packages[@]}"; echo "$emcc_version"; echo "$recipe"; } \
        | sha256sum | cut -c1-16)"
root="$cache_root/$key"
prefix="$root/prefix"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "web-deps: $*" >&2; }
# Each finished step leaves a stamp, so a run that was stopped goes on where it ended.
stamps="$root/stamps"
done_() { [ -f "$stamps/$1" ]; }
mark() { touch "$stamps/$1"; }
mkdir -p "$root/apt/lists/partial" "$root/apt/parts" "$root/apt/cache/archives/partial" "$root/dl" \
  "$root/build" "$prefix" "$stamps"

# A deb-src twin of each of the system's deb sources, read by our apt calls only.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$root/apt/parts/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$root/apt/parts/system-src.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$root/apt/parts"
          -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache"
          -o "Debug::NoLocking=1")
if ! done_ fetched; then
  log "fetching the source packages"
  apt-get "${apt_opts[@]}" -qq update >&2
  (cd "$root/dl" && apt-get "${apt_opts[@]}" -qq source --download-only "${packages[@]}" >&2)
  mark fetched
fi

# Every file a .dsc names must be there with the size and SHA-256 it gives, before it is unpacked.
if ! done_ unpacked; then
  rm -rf "$root/src"
  mkdir -p "$root/src"
  for pinned in "${packages[@]}"; do
    name="${pinned%%=*}"
    version="${pinned#*=}"
    dsc="$root/dl/${name}_${version#*:}.dsc"
    [ -f "$dsc" ] || { log "missing $dsc"; exit 1; }
    sums="$(awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3' "$dsc")"
    [ -n "$sums" ] || { log "$dsc has no Checksums-Sha256"; exit 1; }
    while read -r sum size file; do
      actual_size="$(stat -c %s "$root/dl/$file")"
      [ "$actual_size" = "$size" ] || { log "$file: $actual_size bytes, $dsc says $size"; exit 1; }
      echo "$sum  $root/dl/$file" | sha256sum --quiet -c - >&2 \
        || { log "$file: SHA-256 differs from $dsc"; exit 1; }
    done <<< "$sums"
    # dpkg-source checks the sums again and applies Debian's patches (security fixes among them).
    (cd "$root/src" && dpkg-source --no-check -x "$dsc" "$name" >/dev/null)
  done
  mark unpacked
  log "sources verified and unpacked"
fi

src="$root/src"
b="$root/build"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
cm() {  # cm NAME SOURCE_DIR cmake-args...: configure, build and install one CMake project
  local name="$1" dir="$2"
  shift 2
  done_ "$name" && return 0
  log "building $name"
  emcmake cmake -S "$dir" -B "$b/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" > "$b/$name.configure.log" 2>&1 \
    || { tail -n 40 "$b/$name.configure.log" >&2; exit 1; }
  cmake --build "$b/$name" -j"$jobs" > "$b/$name.build.log" 2>&1 \
    || { tail -n 40 "$b/$name.build.log" >&2; exit 1; }
  cmake --install "$b/$name" > /dev/null
  mark "$name"
}

# emcc sets its own library cache up on first use and says so on stderr, which configure
# scripts take for a broken compiler: one throwaway program first.
mkdir -p "$b/warm"
echo 'int main(void) { return 0; }' > "$b/warm/warm.c"
emcc "$b/warm/warm.c" -o "$b/warm/warm.js" > "$b/warm.log" 2>&1 || { cat "$b/warm.log" >&2; exit 1; }

# SDL2 spends minutes in its configure checks alone: it runs beside the small libraries (its
# output kept off stdout, which carries only the prefix), and goes with this script if it fails.
(cm sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF) >&2 &
sdl_pid=$!
trap 'kill "$sdl_pid" 2>/dev/null || true' EXIT

# zlib's own configure (Debian's source leaves out the Windows files its CMake project names).
if ! done_ zlib; then
  log "building zlib"
  rm -rf "$b/zlib" && cp -r "$src/zlib" "$b/zlib"
  (cd "$b/zlib" && emconfigure ./configure --static --prefix="$prefix" >"$b/zlib.configure.log" 2>&1 \
     && emmake make -j"$jobs" libz.a >"$b/zlib.build.log" 2>&1 && emmake make install >>"$b/zlib.build.log" 2>&1) \
    || { tail -n 40 "$b"/zlib.*.log >&2; exit 1; }
  mark zlib
fi
cm libpng "$src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_BUILD_ZLIB=OFF -Dld-version-script=OFF
cm freetype "$src/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cm pugixml "$src/pugixml" -DPUGIXML_BUILD_TESTS=OFF

# SQLite: Debian ships the source tree; its one-file amalgamation is made with the host's tools
# (tclsh), then compiled for the web as the game uses it (one thread, one connection at a time).
if ! done_ sqlite; then
  log "building sqlite"
  rm -rf "$b/sqlite-host" "$b/sqlite"
  mkdir -p "$b/sqlite-host" "$b/sqlite"
  (cd "$b/sqlite-host" && "$src/sqlite3/configure" --disable-tcl >"$b/sqlite.configure.log" 2>&1 \
     && make sqlite3.c >"$b/sqlite.build.log" 2>&1) || { tail -n 40 "$b"/sqlite.*.log >&2; exit 1; }
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$b/sqlite-host/sqlite3.c" -o "$b/sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite/sqlite3.o"
  cp "$b/sqlite-host/sqlite3.h" "$b/sqlite-host/sqlite3ext.h" "$prefix/include/"
  mark sqlite
fi

wait "$sdl_pid" || { log "SDL2 failed"; exit 1; }
trap - EXIT
sdl_cfg=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF -DSDL2IMAGE_SAMPLES=OFF
         -DSDL2TTF_SAMPLES=OFF)
# Pictures: PNG and JPEG through the stb decoder SDL2_image carries, saving through its own
# PNG and JPEG writers; the engine reads large pictures with libpng itself.
cm sdl2-image "$src/libsdl2-image" "${sdl_cfg[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cm sdl2-ttf "$src/libsdl2-ttf" "${sdl_cfg[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFreetype_DIR="$prefix/lib/cmake/freetype" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
# Sound: the game's effects and music are MP3 (dr_mp3, in the source) and WAVE.
cm sdl2-mixer "$src/libsdl2-mixer" "${sdl_cfg[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF

# Header-only libraries come from Debian's installed packages; copied so the web build's include
# path holds only web-built headers.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/CLI "$prefix/include/"

printf '%s\n' "${packages[@]}" > "$prefix/.complete"
log "done: $prefix"
echo "$prefix"
