#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
# As root: apt-get update once, then apt-get install -y of what is missing.
# As another user: prints the missing packages and stops.
# Then generates de_DE.UTF-8, the comma-decimal locale the tests switch to,
# when missing (as another user it only says so: those tests then skip).
set -e
# clang-14 and its sanitizer runtimes build the sanitizer tree of scripts/test.
need="cmake ninja-build g++ clang-14 libclang-rt-14-dev libboost-dev libgtest-dev libbenchmark-dev valgrind python3 python3-jinja2 pkg-config locales clang-format"
test_locale="de_DE.UTF-8"

# Enables the test locale in /etc/locale.gen and generates it, unless the
# system already has it.
make_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing locale: $test_locale"
    echo "Generate it as root: enable \"$test_locale UTF-8\" in /etc/locale.gen, then run locale-gen"
    return 0
  fi
  if grep -q "^# *$test_locale UTF-8" /etc/locale.gen; then
    sed -i "s/^# *$test_locale UTF-8/$test_locale UTF-8/" /etc/locale.gen
  elif ! grep -q "^$test_locale UTF-8" /etc/locale.gen; then
    echo "$test_locale UTF-8" >> /etc/locale.gen
  fi
  locale-gen
}

missing=""
for p in $need; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing"
    echo "Install them as root: apt-get update && apt-get install -y$missing"
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
fi
make_test_locale
