#!/usr/bin/env bash
# Sets up and builds what the planner needs to run (the planner and its data files, no test, no
# benchmark and none of the installer), then starts the planner in build/bin/; with --install,
# builds the installer and the package as well and runs the installer on the package instead
# (into the emulated Windows machine given by $STELLUM_WINROOT, by default
# ~/.local/share/stellum/winroot).
# CMAKE_BUILD_PARALLEL_LEVEL limits the number of build jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--install" ]; then
  shift
  bash scripts/build.sh stellum_installable
  exec build/bin/kwmain --package build/package "$@"
fi
bash scripts/build.sh stellum_runnable
if [ -x build/bin/stlm32 ]; then
  # The planner keeps its settings ("Stellum.ini") in the working directory and the user's
  # files in User/ beside it: both in build/bin/.
  cd build/bin
  exec ./stlm32 "$@"
fi
echo "Built the planner and its data files in build/bin/."
