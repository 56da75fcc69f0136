# Shared by run.sh and test.sh: installs the Debian packages the project needs when
# any of them is missing (as root, non-interactively; sudo when not root).
MYCAD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev
  googletest libgtest-dev libbenchmark-dev libboost-dev fonts-dejavu-core xvfb xauth xdotool imagemagick
  clang libclang-rt-14-dev)  # libFuzzer's runtime is only recommended by clang

install_missing_packages() {
  local missing=()
  for p in "${MYCAD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
