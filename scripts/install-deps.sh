#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent: packages already present are left alone, and apt-get update runs
# only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang-format
  clang libclang-rt-dev llvm  # the fuzz targets: libFuzzer, and llvm-symbolizer for their reports
  liblua5.1-0-dev lua5.1 libtolua++5.1-dev
  libjsoncpp-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev
  libvorbis-dev libogg-dev libmpg123-dev
  libpng-dev libstb-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-wqy-zenhei fonts-dejavu-core
  libasio-dev libcurl4-openssl-dev libssl-dev libzip-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev openssl  # the HTTP(S) test server, and its throwaway certificate
  openjdk-17-jdk-headless
  maven  # the Android module's Java against the real framework jar, under Robolectric (host/android/pom.xml)
  xvfb xauth
  python3 python3-pil
  iproute2 nftables vde-switch vde-wirefilter  # scripts/netfault.sh: namespaces, partitions, delay
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
