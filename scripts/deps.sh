#!/usr/bin/env bash
# Sets up a Debian 12 machine to build and test Vantorel: the Debian packages, then
# SDL3 and Dear ImGui built from Debian's source packages and static Inter fonts,
# all kept under one cached prefix. Run as root; running it again skips what is done.
#
#   VTRL_DEPS_PREFIX  where the prefixes live (default /opt/vtrl-deps)
#   VTRL_DEPS_WORK    downloads, logs and build folders (default /var/cache/vtrl-deps)
#   VTRL_JOBS         parallel compile jobs for the SDL build (default: all cores)
set -Eeuo pipefail

ROOT=${VTRL_DEPS_PREFIX:-/opt/vtrl-deps}
WORK=${VTRL_DEPS_WORK:-/var/cache/vtrl-deps}
JOBS=${VTRL_JOBS:-$(nproc)}
LOCK_WAIT=1800             # seconds to wait for dpkg or another run of this script
MARKER=vtrl-deps.complete  # written last: a prefix without it is never used
PY=/usr/bin/python3        # Debian's python, which has python3-fonttools

PACKAGES=(
  # toolchain and test framework
  build-essential cmake ninja-build ccache pkgconf git xz-utils dpkg-dev
  libgtest-dev libgmock-dev zlib1g-dev
  # SDL3's build dependencies: X11, Wayland with libdecor, EGL/GL/GLES, Vulkan,
  # ALSA, PulseAudio, PipeWire, udev, D-Bus, xkbcommon
  libx11-dev libxext-dev libxcursor-dev libxi-dev libxfixes-dev libxrandr-dev
  libxss-dev libxtst-dev libxkbcommon-dev
  libwayland-dev wayland-protocols libdecor-0-dev
  libegl-dev libgl-dev libgles-dev libdrm-dev libgbm-dev
  libvulkan-dev libvulkan1
  libasound2-dev libpulse-dev libpipewire-0.3-dev
  libudev-dev libdbus-1-dev
  # 68000 and Z80 test programs, shaders, headless display and GPU path, pictures
  gcc-m68k-linux-gnu binutils-m68k-linux-gnu z80asm pasmo
  glslang-tools spirv-tools spirv-cross xvfb xdotool imagemagick mesa-vulkan-drivers
  # static instances of the Inter typeface
  python3 python3-fonttools
)

# Features the SDL build must have: defines of its generated build configuration.
SDL_REQUIRED=(
  SDL_VIDEO_DRIVER_X11 SDL_VIDEO_DRIVER_X11_DYNAMIC
  SDL_VIDEO_DRIVER_WAYLAND SDL_VIDEO_DRIVER_WAYLAND_DYNAMIC
  HAVE_LIBDECOR_H SDL_VIDEO_DRIVER_WAYLAND_DYNAMIC_LIBDECOR
  SDL_VIDEO_DRIVER_OFFSCREEN SDL_VIDEO_DRIVER_DUMMY
  SDL_VIDEO_OPENGL_EGL SDL_VIDEO_VULKAN SDL_GPU_VULKAN
  SDL_VIDEO_RENDER_GPU SDL_VIDEO_RENDER_OGL
  SDL_AUDIO_DRIVER_ALSA SDL_AUDIO_DRIVER_ALSA_DYNAMIC
  SDL_AUDIO_DRIVER_PULSEAUDIO SDL_AUDIO_DRIVER_PULSEAUDIO_DYNAMIC
  SDL_AUDIO_DRIVER_PIPEWIRE SDL_AUDIO_DRIVER_PIPEWIRE_DYNAMIC
  SDL_AUDIO_DRIVER_DUMMY
  SDL_JOYSTICK_LINUX SDL_JOYSTICK_HIDAPI SDL_JOYSTICK_VIRTUAL
  HAVE_LIBUDEV_H HAVE_DBUS_DBUS_H
)
# ...and defines it must not have.
SDL_FORBIDDEN=(SDL_RENDER_DISABLED SDL_GPU_DISABLED SDL_JOYSTICK_DISABLED
               SDL_HIDAPI_DISABLED SDL_DIALOG_DISABLED SDL_DIALOG_DUMMY)

log()  { printf 'deps: %s\n' "$*" >&2; }
warn() { printf '\ndeps: WARNING: %s\n\n' "$*" >&2; }
die()  { printf 'deps: ERROR: %s\n' "$*" >&2; exit 1; }
trap 'die "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

# quiet NAME CMD...: runs CMD with its output in a log, shown only when it fails.
quiet() {
  local name=$1; shift
  local file="$WORK/logs/$name.log"
  if ! "$@" >"$file" 2>&1; then
    tail -n 60 "$file" >&2
    die "$name failed (whole log: $file)"
  fi
}

# ---------------------------------------------------------------- Debian packages

missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null \
              | awk '$2 == "installed" {print $1}' || true)
  local p
  for p in "${PACKAGES[@]}"; do
    grep -qx -- "$p" <<<"$installed" || echo "$p"
  done
}

# apt_locked NAME ARGS...: apt-get that waits while another package manager holds
# its locks: dpkg's through apt's own timeout, the lists lock by trying again.
apt_locked() {
  local name=$1; shift
  local file="$WORK/logs/$name.log" deadline=$((SECONDS + LOCK_WAIT))
  until DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout="$LOCK_WAIT" \
        "$@" >"$file" 2>&1; do
    if grep -q -e 'Could not get lock' -e 'Unable to lock' "$file" && ((SECONDS < deadline)); then
      log "waiting for another package manager to finish"
      sleep 5
      continue
    fi
    grep -E '^(E|W):' "$file" >&2 || tail -n 40 "$file" >&2
    die "apt-get $* failed (whole log: $file)"
  done
  grep -E '^E:' "$file" >&2 || true
}

install_packages() {
  local missing
  missing=$(missing_packages)
  if [[ -z $missing ]]; then
    log "Debian packages: all installed"
    return
  fi
  log "Debian packages: installing ${missing//$'\n'/ }"
  apt_locked apt-update update
  # shellcheck disable=SC2086
  apt_locked apt-install install --no-install-recommends $missing
  missing=$(missing_packages)
  [[ -z $missing ]] || die "still not installed: ${missing//$'\n'/ }"
}

# ------------------------------------------- private apt for newer source packages

APT_DIR="$WORK/apt"
PRIVATE=(
  -o Dir::Etc::sourcelist="$APT_DIR/sources.list"
  -o Dir::Etc::sourceparts="$APT_DIR/sources.list.d"
  -o Dir::Etc::preferences="$APT_DIR/preferences"
  -o Dir::Etc::preferencesparts="$APT_DIR/preferences.d"
  -o Dir::State::lists="$APT_DIR/lists"
  -o Dir::Cache="$APT_DIR/cache"
  -o Acquire::Languages=none
  # The archive may be a dated snapshot: signatures are checked, freshness dates are not.
  -o Acquire::Check-Valid-Until=false
)

# The archive this machine's own apt uses for its release, read from its configuration.
archive_uri() {
  local codename
  # shellcheck disable=SC1091
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  # shellcheck disable=SC2016  # apt's own $(FIELD) placeholders
  apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' \
    | awk -v c="$codename" '$2 == c {print $1; exit}'
}

setup_private_apt() {
  local uri keyring=/usr/share/keyrings/debian-archive-keyring.gpg suite
  uri=$(archive_uri)
  [[ -n $uri ]] || die "found no Debian archive in this machine's apt configuration"
  mkdir -p "$APT_DIR"/{sources.list.d,preferences.d,lists/partial,cache/archives/partial}
  : >"$APT_DIR/preferences"
  {
    for suite in sid trixie; do
      echo "deb-src [signed-by=$keyring] $uri $suite main"
      echo "deb [arch=$(dpkg --print-architecture) signed-by=$keyring] $uri $suite main"
    done
  } >"$APT_DIR/sources.list"
  log "reading newer Debian package lists"
  quiet private-update apt-get "${PRIVATE[@]}" -q update
}

# versions KIND PKG: the versions the private lists know, newest first.
versions() {
  if [[ $1 == source ]]; then
    apt-cache "${PRIVATE[@]}" showsrc "$2" 2>/dev/null | awk '/^Version:/ {print $2}'
  else
    apt-cache "${PRIVATE[@]}" madison "$2" 2>/dev/null | awk -F' *[|] *' '{print $2}'
  fi | newest_first
}

# newest_first: Debian versions from standard input, newest first, each once.
newest_first() {
  local sorted=() v i
  while read -r v; do
    [[ -n $v ]] || continue
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$v" eq "${sorted[i]}" && continue 2
      dpkg --compare-versions "$v" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done
  ((${#sorted[@]} == 0)) || printf '%s\n' "${sorted[@]}"
}

# fetch KIND PKG VERSION DIR: downloads a source package (unpacked into DIR/src) or a
# binary package (unpacked into DIR/root); false when the archive does not serve it.
fetch() {
  local kind=$1 pkg=$2 ver=$3 dir=$4 file="$WORK/logs/fetch-$2.log"
  rm -rf "$dir"
  mkdir -p "$dir/dl"
  chown _apt "$dir/dl" 2>/dev/null || true   # apt downloads as _apt when it can
  if [[ $kind == source ]]; then
    (cd "$dir/dl" && apt-get "${PRIVATE[@]}" -q --download-only source "$pkg=$ver") >"$file" 2>&1 \
      || { grep -E '^E:' "$file" | head -n 3 >&2; return 1; }
    quiet "unpack-$pkg" dpkg-source -x "$dir"/dl/*.dsc "$dir/src"
  else
    (cd "$dir/dl" && apt-get "${PRIVATE[@]}" -q download "$pkg=$ver") >"$file" 2>&1 \
      || { grep -E '^E:' "$file" | head -n 3 >&2; return 1; }
    quiet "unpack-$pkg" dpkg-deb -x "$dir"/dl/*.deb "$dir/root"
  fi
}

# fetch_first KIND PKG PATTERN DIR: fetches the newest version matching PATTERN that
# the archive serves and prints that version.
fetch_first() {
  local kind=$1 pkg=$2 pattern=$3 dir=$4 ver
  for ver in $(versions "$kind" "$pkg" | grep -E "$pattern" || true); do
    if fetch "$kind" "$pkg" "$ver" "$dir"; then
      echo "$ver"
      return 0
    fi
    log "$pkg $ver is listed but cannot be downloaded"
  done
  return 1
}

upstream() { local v=${1#*:}; v=${v%-*}; echo "${v%%+*}"; }   # 1:3.2.10+ds-1 -> 3.2.10

# ------------------------------------------------------------------------- SDL3

build_sdl() {
  local src=$1 prefix=$2 build="$WORK/build/sdl3" config
  rm -rf "$build"
  log "building SDL3 (a few minutes)"
  # A clean environment: only what is given here decides how SDL is built.
  quiet sdl-configure env -u CMAKE_BUILD_TYPE -u CMAKE_GENERATOR -u CMAKE_TOOLCHAIN_FILE \
      -u CMAKE_PREFIX_PATH -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
    cmake -S "$src" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_C_COMPILER_LAUNCHER="$(command -v ccache || true)" \
      -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_DEPS_SHARED=ON \
      -DSDL_TEST_LIBRARY=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_INSTALL_DOCS=OFF \
      -DSDL_X11=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_LIBDECOR=ON -DSDL_OFFSCREEN=ON \
      -DSDL_DUMMYVIDEO=ON -DSDL_OPENGL=ON -DSDL_OPENGLES=ON -DSDL_VULKAN=ON -DSDL_GPU=ON \
      -DSDL_RENDER=ON -DSDL_RENDER_GPU=ON -DSDL_RENDER_VULKAN=ON \
      -DSDL_ALSA=ON -DSDL_PULSEAUDIO=ON -DSDL_PIPEWIRE=ON -DSDL_DUMMYAUDIO=ON \
      -DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_HIDAPI_JOYSTICK=ON -DSDL_VIRTUAL_JOYSTICK=ON \
      -DSDL_DIALOG=ON
  config=$(find "$build" -path '*build_config/SDL_build_config.h' | head -n 1)
  [[ -n $config ]] || die "SDL's configuration left no SDL_build_config.h"
  check_sdl_features "$config"
  quiet sdl-build cmake --build "$build" -j "$JOBS"
  quiet sdl-install cmake --install "$build"
  rm -rf "$build"
}

check_sdl_features() {
  local config=$1 name missing=() present=()
  for name in "${SDL_REQUIRED[@]}"; do
    grep -qE "^#define $name( |$)" "$config" || missing+=("$name")
  done
  for name in "${SDL_FORBIDDEN[@]}"; do
    grep -qE "^#define $name( |$)" "$config" && present+=("$name")
  done
  if ((${#missing[@]} || ${#present[@]})); then
    tail -n 80 "$WORK/logs/sdl-configure.log" >&2
    die "SDL would be built without needed features: missing ${missing[*]:-none}; set ${present[*]:-none}"
  fi
  log "SDL3 features: all present"
}

# ------------------------------------------------------------------ Dear ImGui

install_imgui() {
  local src=$1 dest=$2/imgui
  rm -rf "$dest"
  mkdir -p "$dest/backends"
  cp "$src"/LICENSE.txt "$src"/imconfig.h "$src"/imgui*.h "$src"/imgui*.cpp "$src"/imstb_*.h "$dest/"
  cp "$src"/backends/imgui_impl_sdl3.{h,cpp} "$src"/backends/imgui_impl_sdlrenderer3.{h,cpp} \
     "$dest/backends/"
  # The backends must compile against the SDL in this prefix.
  local unit
  for unit in imgui_impl_sdl3 imgui_impl_sdlrenderer3; do
    quiet "check-$unit" g++ -std=c++20 -fsyntax-only -I"$dest" -I"$2/include" \
      "$dest/backends/$unit.cpp"
  done
}

# ------------------------------------------------------------------------ Inter

make_fonts() {
  local variable=$1 dest=$2/fonts
  mkdir -p "$dest"
  quiet inter-instances "$PY" - "$variable" "$dest" <<'EOF'
import sys
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

source, dest = sys.argv[1], sys.argv[2]
for weight, style in ((400, "Regular"), (600, "SemiBold")):
    font = TTFont(source)
    # Every axis but the weight stays at its default (text optical size).
    location = {a.axisTag: (weight if a.axisTag == "wght" else a.defaultValue)
                for a in font["fvar"].axes}
    try:
        static = instancer.instantiateVariableFont(font, location, updateFontNames=True)
    except Exception as error:  # names are cosmetic; the outlines are what matter
        print("names left as they are:", error)
        static = instancer.instantiateVariableFont(TTFont(source), location)
    assert "fvar" not in static and "glyf" in static
    static["OS/2"].usWeightClass = weight
    static.save(f"{dest}/Inter-{style}.ttf")
    print(f"Inter-{style}.ttf", location)
EOF
}

# ---------------------------------------------------------------------- prefix

complete_prefix() {
  local p
  p=$(find "$ROOT" -mindepth 2 -maxdepth 2 -name "$MARKER" -printf '%h\n' 2>/dev/null | sort -V -r | head -n 1)
  [[ -n $p ]] && echo "$p"
}

# Sets PREFIX to the prefix it builds.
build_prefix() {
  local tmp="$WORK/fetch" sdl imgui inter prefix
  setup_private_apt

  if sdl=$(fetch_first source libsdl3 '^3\.4\.' "$tmp/sdl3"); then
    log "SDL3 $sdl"
  elif sdl=$(fetch_first source libsdl3 '^3\.2\.' "$tmp/sdl3"); then
    warn "no SDL 3.4 source package can be downloaded; falling back to SDL $sdl (the code builds against both)"
  else
    die "no SDL3 source package (3.4 or 3.2) can be downloaded"
  fi
  imgui=$(fetch_first source imgui '^1\.92' "$tmp/imgui") \
    || die "no Dear ImGui 1.92 source package can be downloaded"
  inter=$(fetch_first binary fonts-inter-variable '.' "$tmp/inter") \
    || die "no fonts-inter-variable package can be downloaded"
  log "Dear ImGui $imgui, Inter $inter"

  prefix="$ROOT/sdl3-$(upstream "$sdl")_imgui-$(upstream "$imgui")_inter-$(upstream "$inter")"
  rm -rf "$prefix"
  mkdir -p "$prefix"
  build_sdl "$tmp/sdl3/src" "$prefix"
  install_imgui "$tmp/imgui/src" "$prefix"
  local ttf
  ttf=$(find "$tmp/inter/root" -name 'InterVariable.ttf' | head -n 1)
  [[ -n $ttf ]] || die "fonts-inter-variable has no InterVariable.ttf"
  make_fonts "$ttf" "$prefix"
  cp "$(find "$tmp/inter/root" -name copyright | head -n 1)" "$prefix/fonts/COPYRIGHT-Inter" || true
  printf 'sdl3 %s\nimgui %s\nfonts-inter-variable %s\n' "$sdl" "$imgui" "$inter" >"$prefix/$MARKER"
  rm -rf "$tmp"
  PREFIX=$prefix
}

main() {
  ((EUID == 0)) || die "run as root: sudo $0"
  mkdir -p "$WORK/logs" "$ROOT"
  exec 9>"$WORK/deps.lock"
  flock -w "$LOCK_WAIT" 9 || die "another run of deps.sh did not finish in time"

  install_packages
  if PREFIX=$(complete_prefix); then
    log "SDL3, Dear ImGui and fonts: $PREFIX"
    return
  fi
  build_prefix
  log "SDL3, Dear ImGui and fonts installed in $PREFIX"
}

main "$@"
