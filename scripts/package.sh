#!/usr/bin/env bash
# Builds the Debian package: a Release build of the game for /usr, then `cpack -G DEB`.
# Prints the path of the .deb (cutpath_<version>_<arch>.deb in the build folder).
# The package's maintainer comes from $CUTPATH_PACKAGE_MAINTAINER ("Name <address>"),
# else from Debian's $DEBFULLNAME and $DEBEMAIL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=${CUTPATH_PACKAGE_BUILD:-build-package}
MAINTAINER=${CUTPATH_PACKAGE_MAINTAINER:-}
if [ -z "$MAINTAINER" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
  MAINTAINER="$DEBFULLNAME <$DEBEMAIL>"
fi
if [ -z "$MAINTAINER" ]; then
  echo "Say who maintains the package: CUTPATH_PACKAGE_MAINTAINER=\"Name <address>\" $0" >&2
  echo "(or set DEBFULLNAME and DEBEMAIL)" >&2
  exit 2
fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCUTPATH_TESTS=OFF \
  -DCUTPATH_BENCH=OFF "-DCUTPATH_PACKAGE_MAINTAINER=$MAINTAINER" >/dev/null
cmake --build "$BUILD" -j "${JOBS:-$(nproc)}" --target cutpath
(cd "$BUILD" && cpack -G DEB >/dev/null)
deb=$(ls -t "$BUILD"/cutpath_*.deb | head -n 1)
echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
