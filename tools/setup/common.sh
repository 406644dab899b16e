# Shared by ./play and ./test: install missing Debian packages, configure and build.
# Sourced, not run.

ZINTRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev libexpat1-dev nlohmann-json3-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
  fonts-dejavu-core
  xvfb xauth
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

zintra_build() {
  local build_dir=${ZINTRA_BUILD_DIR:-build}
  local werror=OFF
  [[ -n "${CI:-}" ]] && werror=ON
  if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DZINTRA_WERROR="$werror" >/dev/null
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}
