# Sourced before a build directory is configured: the compiler cache, when
# installed, keys objects on paths relative to the checkout, so the repeated
# builds of one checkout and the builds of its clones share them.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi
