# Shared by ./play and ./test: install missing Debian packages, configure and build.
# Sourced, not run.

ZINTRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev libexpat1-dev nlohmann-json3-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
  fonts-dejavu-core fonts-droid-fallback python3-pil
  xvfb xauth
  desktop-file-utils appstream
)

zintra_missing_packages() {
  local pkg status
  for pkg in "${ZINTRA_PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$pkg"
  done
}

zintra_install_packages() {
  local missing
  mapfile -t missing < <(zintra_missing_packages)
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "zintra: installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
      # CI and other non-interactive runs must never block on a password prompt.
      [[ -t 0 && -z "${CI:-}" ]] || sudo=(sudo -n)
    else
      echo "zintra: missing packages (${missing[*]}) and neither root nor sudo is available;" >&2
      echo "zintra: install them as root with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get update -qq || ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "zintra: apt-get could not install: ${missing[*]}" >&2
    return 1
  fi
}

# zintra_build [DIR [TARGET [CMAKE_OPTION...]]]: configures DIR (default $ZINTRA_BUILD_DIR or
# build) on first use with the options given, then builds TARGET (default all).
zintra_build() {
  local build_dir=${1:-${ZINTRA_BUILD_DIR:-build}}
  local target=${2:-all}
  local werror=OFF
  [[ -n "${CI:-}" ]] && werror=ON
  if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DZINTRA_WERROR="$werror" "${@:3}" >/dev/null
  fi
  cmake --build "$build_dir" --parallel "$(nproc)" --target "$target"
}

# Window tests need an X display: when there is none, start a private Xvfb on a free display
# (Xvfb picks it and reports it through -displayfd) and stop it when the calling shell exits.
zintra_ensure_display() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "zintra: no DISPLAY and no Xvfb; the window tests will be skipped" >&2
    return 0
  fi
  local fifo_dir display_file number=""
  fifo_dir=$(mktemp -d)
  display_file="$fifo_dir/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  ZINTRA_XVFB_PID=$!
  for _ in $(seq 1 100); do
    number=$(tr -dc '0-9' <"$display_file" 2>/dev/null || true)
    [[ -n "$number" ]] && break
    sleep 0.05
  done
  rm -rf "$fifo_dir"
  if [[ -z "$number" ]]; then
    echo "zintra: Xvfb did not start; the window tests will be skipped" >&2
    kill "$ZINTRA_XVFB_PID" 2>/dev/null || true
    return 0
  fi
  export DISPLAY=":$number"
  trap 'kill "$ZINTRA_XVFB_PID" 2>/dev/null || true' EXIT
}

# True when a window can be opened (an X or Wayland display is set).
zintra_has_display() {
  [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]
}
