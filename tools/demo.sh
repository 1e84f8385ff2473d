#!/usr/bin/env bash
# Renders a short generated signal through factory programs of each plug-in
# with the test host and prints, for each render, the levels before and
# after and the level change in three bands (below 100 Hz, around 1 kHz,
# above 8 kHz), so that what each program does shows in numbers.
#
#   tools/demo.sh [BUILD_DIR] [OUTPUT_DIR]
#
# BUILD_DIR defaults to ./build, OUTPUT_DIR to BUILD_DIR/demo. The WAV files
# written there are 32-bit float; they also serve as inputs for trying the
# test host by hand (see the README).
set -euo pipefail

build_dir=${1:-build}
out_dir=${2:-$build_dir/demo}
host="$build_dir/tools/testhost/zarvo-testhost"
plugins="$build_dir/plugins"

for file in "$host" "$plugins/BrannelEQStereo.so" "$plugins/BrannelEQMono.so"; do
  if [ ! -e "$file" ]; then
    echo "demo: $file is missing; build the project first" >&2
    exit 1
  fi
done
mkdir -p "$out_dir"

# plug-in, program number, signal, file name
render() {
  local plugin=$1 program=$2 signal=$3 name=$4
  local program_name
  program_name=$("$host" "$plugins/$plugin.so" --program "$program" --programs | sed -n 's/^program [0-9]*\*: "\(.*\)"$/\1/p')
  echo "== $plugin, program $program \"$program_name\", $signal -> $out_dir/$name"
  "$host" "$plugins/$plugin.so" --program "$program" --signal "$signal" --seconds 2 --amplitude 0.5 \
    --frequency 60 --bands --output "$out_dir/$name" | grep -E '^(input|output|band) '
}

render BrannelEQStereo 11 noise brannel-stereo-ultra-bass.wav
render BrannelEQMono 3 noise brannel-mono-low-pass.wav
render BrannelEQMono 2 noise brannel-mono-high-pass.wav
render BrannelEQMono 1 sine brannel-mono-guitar-speaker.wav
