#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
# As root: apt-get update once, then apt-get install -y of what is missing.
# As another user: prints the missing packages and stops.
set -e
# clang-14 and its sanitizer runtimes build the sanitizer tree of scripts/test.
need="cmake ninja-build g++ clang-14 libclang-rt-14-dev libboost-dev libgtest-dev libbenchmark-dev valgrind python3 python3-jinja2 pkg-config"
missing=""
for p in $need; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing"
  echo "Install them as root: apt-get update && apt-get install -y$missing"
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
