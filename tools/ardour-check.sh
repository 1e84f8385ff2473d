#!/usr/bin/env bash
# Acceptance check in Ardour 7: installs both plug-ins into a scratch prefix,
# prepares a session with each plug-in on a track of its own (the mono one on
# a stereo track, where Ardour runs one instance per channel), opens Ardour on
# it under Xvfb with both plug-in editors showing, takes a screenshot of each
# editor window, turns each Gain knob up with a mouse drag and saves the
# session. Then it chooses a factory preset in the mono plug-in's own editor
# (its menu button, "Factory Presets", the preset), waits for Ardour to mark
# the session modified, saves, changes a MIDI mapping in the stereo
# plug-in's "Preset Settings..." (which changes no parameter), waits for the
# session to be marked modified, saves, plays an automation lane of one of
# its parameters while "Preset Settings..." is confirmed with nothing changed
# (the session must stay unmodified), chooses a preset skin in its
# editor ("Set Preset Skin...", which changes no parameter), waits for
# Ardour to mark the session modified again, quits, answers Ardour's
# question with "Save and quit", and reopens the session with Ardour's
# scripting tool.
#
#   tools/ardour-check.sh [BUILD_DIR]
#
# BUILD_DIR defaults to ./build; the screenshots go to BUILD_DIR/acceptance
# (or to ARDOUR_CHECK_OUT when set) (<plug-in>.png once the editor has drawn,
# <plug-in>-dragged.png after the drag, BrannelEQMono-menu.png of the screen
# with the preset menu open, BrannelEQMono-preset.png after the preset,
# BrannelEQStereo-settings.png of the preset settings dialog,
# BrannelEQStereo-skin.png after the preset skin, quit-asks.png of Ardour's
# question), with Ardour's log (ardour.log), the session as saved after the
# drag (acceptance.ardour), after the preset (acceptance-preset.ardour),
# after the MIDI mapping (acceptance-midi.ardour) and after the preset skin
# (acceptance-skin.ardour), and the reopening's output (reopen.log). The
# check fails when an editor's window does not appear inside Ardour's plug-in
# window within the time limit, when a saved Gain is still its default after
# the drag, when the preset, the MIDI mapping or the preset skin leaves the
# session unmodified, when the unchanged "Preset Settings..." marks it
# modified while the automation plays, when Ardour quits without asking to save the preset
# skin, when the chunks saved after the MIDI mapping and after the preset
# skin do not hold them, when Ardour's own stored values of the mono plug-in
# or the values its scripting API reads from it in the reopened session (the
# first instance's) differ from the preset's values, or when Ardour ends
# abnormally.
#
# Ardour runs with a configuration, cache and home folder of its own in a
# temporary folder, so no first-run dialog waits and the user's settings are
# left alone. Set ARDOUR_CHECK_KEEP=1 to keep that folder for a look.
#
# Set ARDOUR_CHECK_WM=1 to run a window manager (openbox) on the Xvfb display
# as well, as on a desktop: Ardour's windows are then decorated, placed and
# focused by it.
#
# Needs Debian's ardour (7), xvfb, xdotool, x11-utils, x11-apps and netpbm
# (and openbox for ARDOUR_CHECK_WM=1), and the built test host, which reads the
# preset's values from the plug-in itself.
set -euo pipefail

build_dir=${1:-build}
out_dir=${ARDOUR_CHECK_OUT:-$build_dir/acceptance}
plugins=(BrannelEQStereo BrannelEQMono)
# Seconds to wait for an editor window, and for Ardour to save and to quit.
window_timeout=60
# The factory skin's Gain knob, in editor window coordinates.
gain_x=70
gain_y=320
# The Gain parameter (VST index 1) at its default of 0 dB, normalised.
gain_default=0.5
# The factory skin's menu button, in editor window coordinates.
menu_x=600
menu_y=24
# The factory preset chosen in the mono plug-in's menu: "Resonator Filter",
# which sets every equaliser parameter off its default. The eleven built-in
# programs are the menu's factory presets; the host lists them as programs
# too (after "Default").
preset_plugin=BrannelEQMono
preset_index=8
preset_count=11
preset_name="Resonator Filter"
# Bypass and the six equaliser parameters.
preset_params=7
# The plug-in whose parameter has an automation lane that plays while its
# "Preset Settings..." is confirmed unchanged, and that parameter (not Gain,
# which the drag sets).
automated_plugin=BrannelEQStereo
automated_param=3

fail() {
  echo "ardour-check: $*" >&2
  exit 1
}

ardour_bin=$(command -v ardour7 || command -v ardour || true)
[ -n "$ardour_bin" ] || fail "Ardour 7 is not installed (Debian package ardour)"
for tool in ardour7-lua Xvfb xdotool xwininfo xwd xwdtopnm pnmtopng cmake; do
  command -v "$tool" > /dev/null || fail "$tool is missing; install ardour xvfb xdotool x11-utils x11-apps netpbm"
done
# The plug-in scanner lives beside Ardour's libraries.
scanner=
for dir in /usr/lib/ardour7 /usr/lib/*/ardour7 /usr/local/lib/ardour7; do
  if [ -x "$dir/ardour-vst-scanner" ]; then
    scanner="$dir/ardour-vst-scanner"
    ardour_libs=$dir
    break
  fi
done
[ -n "$scanner" ] || fail "ardour-vst-scanner not found beside Ardour's libraries"
for plugin in "${plugins[@]}"; do
  [ -e "$build_dir/plugins/$plugin.so" ] || fail "$build_dir/plugins/$plugin.so is missing; build the project first"
done
testhost="$build_dir/tools/testhost/zarvo-testhost"
[ -x "$testhost" ] || fail "$testhost is missing; build the project first"

out_dir=$(mkdir -p "$out_dir" && cd "$out_dir" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-check.XXXXXX")
xvfb_pid=
wm_pid=
ardour_pid=
cleanup() {
  if [ -n "$ardour_pid" ] && kill -0 "$ardour_pid" 2> /dev/null; then
    kill "$ardour_pid" 2> /dev/null || true
    wait "$ardour_pid" 2> /dev/null || true
  fi
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2> /dev/null || true
    wait "$wm_pid" 2> /dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
  fi
  if [ "${ARDOUR_CHECK_KEEP:-0}" = 1 ]; then
    echo "ardour-check: scratch folder kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
# A timeout's TERM (or Ctrl+C) ends through cleanup too, so that neither
# Ardour nor Xvfb is left running.
trap 'exit 143' TERM
trap 'exit 130' INT

# 1. Install both plug-ins with their data folders, as a user would.
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
vst_dir="$prefix/lib/vst"
for plugin in "${plugins[@]}"; do
  [ -f "$vst_dir/$plugin.so" ] || fail "the install put no $plugin.so in $vst_dir"
  [ -f "$vst_dir/$plugin data/Skins/default.xml" ] || fail "the install put no skin in \"$vst_dir/$plugin data\""
done

# 2. A private Ardour configuration: the plug-in folder, the dummy audio
# back end started without asking, and the first-run marker.
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat > "$XDG_CONFIG_HOME/ardour7/config" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-lxvst" value="$vst_dir"/>
    <Option name="plugin-path-vst" value=""/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="Silence" output-device="Silence" sample-rate="48000" buffer-size="1024" n-periods="2" input-latency="0" output-latency="0" input-channels="0" output-channels="0" active="1" use-buffered-io="0" midi-option="" lm-input="" lm-output="">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

# 3. Index the plug-ins (Ardour reads this cache instead of loading them at
# start), then build the session with the scripting tool on the dummy back end.
# The cache records whole seconds and counts as stale unless it is newer than
# the plug-in, so the scan waits for the install's second to pass.
sleep 1
LD_LIBRARY_PATH="$ardour_libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  "$scanner" -f "$vst_dir/BrannelEQStereo.so" "$vst_dir/BrannelEQMono.so" > "$work/scan.log" 2>&1 ||
  { cat "$work/scan.log" >&2; fail "Ardour's plug-in scanner failed"; }

session_dir="$work/session"
session_file="$session_dir/acceptance.ardour"
cat > "$work/prepare.lua" << EOF
io.stdout:setvbuf("no")
AudioEngine:set_backend("None (Dummy)", "", "")
local s = create_session("$session_dir", "acceptance", 48000)
if not s then print("ERROR no session") return end
local wanted = { BrannelEQStereo = 2, BrannelEQMono = 2 }
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.LXVST then
    local file = string.match(p.path, "([^/]+)%.so$")
    local channels = wanted[file]
    if channels then
      local tracks = s:new_audio_track(channels, 2, nil, 1, file, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
      local track = tracks:front()
      local proc = ARDOUR.LuaAPI.new_plugin(s, p.name, ARDOUR.PluginType.LXVST, "")
      if proc:isnil() then print("ERROR cannot instantiate " .. p.name) return end
      track:add_processor_by_index(proc, 0, nil, true)
      if file == "$automated_plugin" then
        -- An automation lane on one of its parameters, played: a triangle
        -- between the parameter's bounds, one second a slope, ten minutes long.
        local al, cl, pd = ARDOUR.LuaAPI.plugin_automation(proc, $automated_param)
        if al:isnil() then print("ERROR no automation lane for " .. file) return end
        for i = 0, 600 do
          cl:add(Temporal.timepos_t(i * 48000), (i % 2 == 0) and pd.lower or pd.upper, false, true)
        end
        local ac = proc:to_insert():to_automatable():automation_control(
          Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, $automated_param), false)
        if ac:isnil() then print("ERROR no automation control for " .. file) return end
        ac:set_automation_state(ARDOUR.AutoState.Play)
        print("AUTOMATED " .. file .. " " .. cl:size() .. " points")
      end
      print("INSTANCES " .. file .. " " .. proc:to_insert():get_count())
      print("PLUGIN " .. file .. " P-" .. track:to_stateful():id():to_s() .. "-" .. proc:to_stateful():id():to_s() .. " " .. p.name)
      wanted[file] = nil
    end
  end
end
for file, _ in pairs(wanted) do print("ERROR not found by Ardour: " .. file) end
s:save_state("", false, false, false, false, false)
close_session()
EOF
ardour7-lua "$work/prepare.lua" > "$work/prepare.log" 2>&1 || true
if grep -q '^ERROR' "$work/prepare.log" || [ ! -f "$session_file" ] ||
  [ "$(grep -c '^PLUGIN ' "$work/prepare.log")" -ne "${#plugins[@]}" ]; then
  cat "$work/prepare.log" >&2
  fail "the session could not be prepared with both plug-ins"
fi

# Ardour shows a processor's editor at load when the session's window state
# says it was open; place the two side by side.
declare -A window_name title
x=20
windows=
for plugin in "${plugins[@]}"; do
  line=$(grep "^PLUGIN $plugin " "$work/prepare.log")
  window_name[$plugin]=$(echo "$line" | cut -d' ' -f3)
  title[$plugin]=$(echo "$line" | cut -d' ' -f4-)
  windows+="<Window name=\"${window_name[$plugin]}\" visible=\"1\" x-off=\"$x\" y-off=\"200\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/>"
  x=$((x + 700))
done
if grep -q '<Extra>' "$session_file"; then
  fail "the prepared session already has GUI state; unexpected for a new session"
fi
sed -i "s|</Session>|  <Extra><UI>$windows</UI></Extra>\n</Session>|" "$session_file"

# 4. Xvfb and Ardour.
display_number=$((90 + RANDOM % 400))
while [ -e "/tmp/.X$display_number-lock" ]; do display_number=$((display_number + 1)); done
export DISPLAY=":$display_number"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
  xwininfo -root > /dev/null 2>&1 && break
  sleep 0.1
done
xwininfo -root > /dev/null 2>&1 || fail "Xvfb did not start on $DISPLAY"
if [ "${ARDOUR_CHECK_WM:-0}" = 1 ]; then
  command -v openbox > /dev/null || fail "openbox is missing (ARDOUR_CHECK_WM=1); install openbox"
  openbox --sm-disable > "$work/openbox.log" 2>&1 &
  wm_pid=$!
  # Managing once it has named itself on the root window.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' || fail "openbox did not start on $DISPLAY"
fi

start=$(date +%s)
"$ardour_bin" --no-splash --no-announcements "$session_file" > "$out_dir/ardour.log" 2>&1 &
ardour_pid=$!

ardour_alive() {
  kill -0 "$ardour_pid" 2> /dev/null
}

# Prints the id and the position on screen of the 640 x 400 editor window
# inside the toplevel window whose title holds the given text, once mapped.
find_editor() {
  local window_title=$1 top
  local pattern
  pattern=$(printf '%s' "$window_title" | sed 's/[][\\.*^$()+?{}|]/\\&/g')
  for top in $(xdotool search --onlyvisible --name "$pattern" 2> /dev/null); do
    xwininfo -tree -id "$top" 2> /dev/null |
      awk -v top="$top" '$2 !~ /^"/ && $0 ~ / 640x400\+/ { n = split($NF, p, "+"); print top, $1, p[2], p[3]; exit }'
  done | head -n 1
}

declare -A editor_x editor_y top_id
for plugin in "${plugins[@]}"; do
  found=
  while [ $(($(date +%s) - start)) -lt "$window_timeout" ]; do
    ardour_alive || fail "Ardour ended while loading the session (see $out_dir/ardour.log)"
    found=$(find_editor "${title[$plugin]}")
    [ -n "$found" ] && break
    sleep 0.5
  done
  [ -n "$found" ] || {
    xwininfo -root -tree > "$out_dir/windows.txt" 2>&1 || true
    xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/screen.png" || true
    fail "no editor window of $plugin inside Ardour within $window_timeout s (windows: $out_dir/windows.txt, screen: $out_dir/screen.png)"
  }
  read -r top _ ex ey <<< "$found"
  top_id[$plugin]=$top
  editor_x[$plugin]=$ex
  editor_y[$plugin]=$ey
  echo "ardour-check: $plugin editor in Ardour after $(($(date +%s) - start)) s"
done

# Lets the editors draw their first frames before the screenshots.
sleep 2
screenshot() {
  xwd -id "$1" -silent | xwdtopnm 2> /dev/null | pnmtopng > "$2" || fail "screenshot $2 failed"
}
for plugin in "${plugins[@]}"; do
  screenshot "${top_id[$plugin]}" "$out_dir/$plugin.png"
  echo "ardour-check: $out_dir/$plugin.png"
done

# 5. Drag each Gain knob up by 80 pixels, as a person would.
for plugin in "${plugins[@]}"; do
  kx=$((editor_x[$plugin] + gain_x))
  ky=$((editor_y[$plugin] + gain_y))
  xdotool mousemove --sync "$kx" "$ky"
  sleep 0.2
  xdotool mousedown 1
  for _ in $(seq 1 8); do
    sleep 0.05
    ky=$((ky - 10))
    xdotool mousemove --sync "$kx" "$ky"
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
done
sleep 1
for plugin in "${plugins[@]}"; do
  screenshot "${top_id[$plugin]}" "$out_dir/$plugin-dragged.png"
done

# 6. Save (Ctrl+S in the main window) and quit (Ctrl+Q).
main_window=$(xdotool search --onlyvisible --name " - Ardour\$" | head -n 1)
[ -n "$main_window" ] || fail "Ardour's main window was not found"
# Saves with Ctrl+S in the main window, waits for the session file to
# change and keeps a copy of it as $out_dir/NAME; WHAT names the step in a
# failure.
save_session() {
  local name=$1 what=$2 saved_before
  saved_before=$(stat -c %Y.%s "$session_file")
  xdotool windowfocus --sync "$main_window" key ctrl+s
  for _ in $(seq 1 $((window_timeout * 2))); do
    [ "$(stat -c %Y.%s "$session_file")" != "$saved_before" ] && break
    ardour_alive || break
    sleep 0.5
  done
  ardour_alive || fail "Ardour ended while saving (see $out_dir/ardour.log)"
  [ "$(stat -c %Y.%s "$session_file")" != "$saved_before" ] || fail "Ardour did not save the session$what"
  sleep 1
  cp "$session_file" "$out_dir/$name"
}
save_session acceptance.ardour ""

# 7. A factory preset chosen in the mono plug-in's own editor, as a user
# does: its menu button, then "Factory Presets" (the menu's first item), then
# the preset in the sub-menu. The menus are the plug-in's own pop-up windows
# (override-redirect, not managed); each item of the sub-menu is as high as
# its window's height less the 1-pixel borders, divided by the item count.
popups() {
  local id
  for id in $(xwininfo -root -children 2> /dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
    xwininfo -id "$id" 2> /dev/null | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$id" 2> /dev/null | grep -q 'Map State: IsViewable' || continue
    echo "$id"
  done
}
# Waits for a pop-up window that is not among the given ones and at least as
# high as given (a tooltip is not a menu); prints its id, position and size.
new_popup() {
  local known=$1 min_height=$2 id found
  for _ in $(seq 1 40); do
    for id in $(popups); do
      case " $known " in *" $id "*) continue ;; esac
      found=$(xwininfo -id "$id" | awk -v id="$id" '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print id, x, y, w, h }')
      [ "$(echo "$found" | cut -d' ' -f5)" -ge "$min_height" ] || continue
      echo "$found"
      return 0
    done
    sleep 0.25
  done
  return 1
}
window_title() {
  xdotool getwindowname "$main_window" 2> /dev/null || true
}
# Waits up to 10 s for Ardour to mark the session modified (a "*" before
# the title); false when it does not.
wait_modified() {
  for _ in $(seq 1 20); do
    case "$(window_title)" in
      \**) return 0 ;;
    esac
    sleep 0.5
  done
  return 1
}
case "$(window_title)" in
  \**) fail "the session is still marked modified after its save: \"$(window_title)\"" ;;
esac
known=$(popups | tr '\n' ' ')
xdotool mousemove --sync $((editor_x[$preset_plugin] + menu_x)) $((editor_y[$preset_plugin] + menu_y)) click 1
menu=$(new_popup "$known" 100) || fail "the $preset_plugin editor's menu did not open"
read -r menu_id mx my mw _ <<< "$menu"
xdotool mousemove --sync $((mx + mw / 2)) $((my + 10))
sub=$(new_popup "$known $menu_id" $((preset_count * 18))) || fail "the \"Factory Presets\" sub-menu did not open"
read -r _ sx sy sw sh <<< "$sub"
item=$(((sh - 2) / preset_count))
sleep 0.5
xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/$preset_plugin-menu.png" || true
xdotool mousemove --sync $((sx + sw / 2)) $((sy + 1 + preset_index * item + item / 2))
sleep 0.2
xdotool click 1
modified=
wait_modified && modified=1
sleep 1
screenshot "${top_id[$preset_plugin]}" "$out_dir/$preset_plugin-preset.png"
[ -n "$modified" ] || fail "the factory preset left the session unmodified (title \"$(window_title)\")"
echo "ardour-check: the preset marked the session modified (title \"$(window_title)\")"
save_session acceptance-preset.ardour " after the preset"

# 7a. A MIDI mapping changed in the stereo plug-in's "Preset Settings..."
# (its "MIDI Input" pane: "Use global setting" off, MIDI enabled for Gain,
# then Ok) changes no parameter, only what the program chunk holds: the
# session must be marked modified, and the chunk saved must hold the
# preset's own MIDI input settings. The menu's items are its window's height
# less the borders and four separators, divided by its thirteen items;
# "Preset Settings..." is the eighth, after three separators. The dialog's
# controls are at fixed places in its window.
midi_plugin=BrannelEQStereo
known=$(popups | tr '\n' ' ')
xdotool mousemove --sync $((editor_x[$midi_plugin] + menu_x)) $((editor_y[$midi_plugin] + menu_y)) click 1
menu=$(new_popup "$known" 100) || fail "the $midi_plugin editor's menu did not open"
read -r _ mx my mw mh <<< "$menu"
item=$(((mh - 2 - 4 * 9) / 13))
sleep 0.3
xdotool mousemove --sync $((mx + mw / 2)) $((my + 1 + 7 * item + 3 * 9 + item / 2))
sleep 0.2
xdotool click 1
dialog=
for _ in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^Current Preset Settings\$" 2> /dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.25
done
[ -n "$dialog" ] || {
  xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/$midi_plugin-settings.png" || true
  fail "\"Preset Settings...\" showed no dialog (screen: $out_dir/$midi_plugin-settings.png)"
}
sleep 0.5
read -r dx dy <<< "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')"
for spot in "94 16" "33 41" "270 181"; do
  read -r sx sy <<< "$spot"
  xdotool mousemove --sync $((dx + sx)) $((dy + sy)) click 1
  sleep 0.4
done
xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/$midi_plugin-settings.png" || true
xdotool mousemove --sync $((dx + 556)) $((dy + 562)) click 1
modified=
wait_modified && modified=1
[ -n "$modified" ] || fail "the MIDI mapping changed in $midi_plugin's preset settings left the session unmodified (title \"$(window_title)\", dialog: $out_dir/$midi_plugin-settings.png)"
echo "ardour-check: the MIDI mapping marked the session modified (title \"$(window_title)\")"
save_session acceptance-midi.ardour " after the MIDI mapping"
case "$(window_title)" in
  \**) fail "the session is still marked modified after its save: \"$(window_title)\"" ;;
esac

# 7a'. With the automation lane playing (the transport rolls), "Preset
# Settings..." confirmed with nothing changed changes nothing in the chunk:
# the session must stay unmodified. The lane plays when the editor's picture
# changes with it.
known=$(popups | tr '\n' ' ')
xdotool windowfocus --sync "$main_window" key space
sleep 1
screenshot "${top_id[$automated_plugin]}" "$work/automation-1.png"
sleep 1.5
screenshot "${top_id[$automated_plugin]}" "$work/automation-2.png"
if cmp -s "$work/automation-1.png" "$work/automation-2.png"; then
  xdotool windowfocus --sync "$main_window" key space
  fail "the automation lane of $automated_plugin does not play (its editor shows no change)"
fi
case "$(window_title)" in
  \**) fail "playing the automation alone marked the session modified: \"$(window_title)\"" ;;
esac
xdotool mousemove --sync $((editor_x[$automated_plugin] + menu_x)) $((editor_y[$automated_plugin] + menu_y)) click 1
menu=$(new_popup "$known" 100) || fail "the $automated_plugin editor's menu did not open"
read -r _ mx my mw mh <<< "$menu"
item=$(((mh - 2 - 4 * 9) / 13))
sleep 0.3
xdotool mousemove --sync $((mx + mw / 2)) $((my + 1 + 7 * item + 3 * 9 + item / 2))
sleep 0.2
xdotool click 1
dialog=
for _ in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^Current Preset Settings\$" 2> /dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.25
done
[ -n "$dialog" ] || fail "\"Preset Settings...\" showed no dialog while the automation played"
sleep 0.5
read -r dx dy <<< "$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')"
xdotool mousemove --sync $((dx + 556)) $((dy + 562)) click 1
modified=
wait_modified && modified=1
xdotool windowfocus --sync "$main_window" key space
[ -z "$modified" ] || fail "\"Preset Settings...\" confirmed unchanged while the automation played marked the session modified (title \"$(window_title)\")"
sleep 1
case "$(window_title)" in
  \**) fail "the session is marked modified after the automation played and stopped: \"$(window_title)\"" ;;
esac
echo "ardour-check: \"Preset Settings...\" unchanged while the automation played left the session unmodified"

# 7b. A preset skin chosen in the stereo plug-in's editor ("Set Preset
# Skin...", the menu's second item, then the path typed into the file
# dialog) changes no parameter, only what the program chunk holds: the
# session must be marked modified all the same, and the saved session's
# chunk must name the chosen skin. The chosen skin is a copy of the factory
# skin's folder under another name.
skin_plugin=BrannelEQStereo
skin_dir="$work/chosen skins"
cp -r "$vst_dir/$skin_plugin data/Skins" "$skin_dir"
mv "$skin_dir/default.xml" "$skin_dir/chosen.xml"
known=$(popups | tr '\n' ' ')
xdotool mousemove --sync $((editor_x[$skin_plugin] + menu_x)) $((editor_y[$skin_plugin] + menu_y)) click 1
new_popup "$known" 100 > /dev/null || fail "the $skin_plugin editor's menu did not open"
sleep 0.3
xdotool key Down Down Return
dialog=
for _ in $(seq 1 40); do
  dialog=$(xdotool search --onlyvisible --name "^Choose skin for current preset" 2> /dev/null | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.25
done
[ -n "$dialog" ] || {
  xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/$skin_plugin-skin-dialog.png" || true
  fail "\"Set Preset Skin...\" showed no file dialog (screen: $out_dir/$skin_plugin-skin-dialog.png)"
}
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 5 "$skin_dir/chosen.xml"
xdotool key Return
modified=
wait_modified && modified=1
sleep 1
screenshot "${top_id[$skin_plugin]}" "$out_dir/$skin_plugin-skin.png"
[ -n "$modified" ] || fail "the preset skin chosen in $skin_plugin's editor left the session unmodified (title \"$(window_title)\")"
echo "ardour-check: the preset skin marked the session modified (title \"$(window_title)\")"

# 8. Quit (Ctrl+Q) with the preset skin unsaved: Ardour must ask ("Unsaved
# Session"); its default answer, "Save and quit" (Return), saves and quits.
saved_before=$(stat -c %Y.%s "$session_file")
xdotool windowfocus --sync "$main_window" key ctrl+q
asked=
for _ in $(seq 1 40); do
  asked=$(xdotool search --onlyvisible --name "^Unsaved Session\$" 2> /dev/null | head -n 1)
  [ -n "$asked" ] && break
  ardour_alive || break
  sleep 0.25
done
[ -n "$asked" ] || fail "Ardour quit without asking to save the preset skin"
sleep 0.5
xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$out_dir/quit-asks.png" || true
echo "ardour-check: Ardour asks before it quits ($out_dir/quit-asks.png)"
xdotool windowfocus --sync "$asked" key Return
for _ in $(seq 1 $((window_timeout * 2))); do
  ardour_alive || break
  sleep 0.5
done
[ "$(stat -c %Y.%s "$session_file")" != "$saved_before" ] || fail "Ardour did not save the session as it quit"
cp "$session_file" "$out_dir/acceptance-skin.ardour"
ardour_alive && fail "Ardour did not quit within $window_timeout s"
status=0
wait "$ardour_pid" || status=$?
ardour_pid=
[ "$status" -eq 0 ] || fail "Ardour exited with status $status (see $out_dir/ardour.log)"

# 9. The Gain of each plug-in saved after the drag must have moved off its
# default.
failed=0
for plugin in "${plugins[@]}"; do
  value=$(awk -v title="${title[$plugin]}" '
    index($0, "<Processor ") && index($0, "name=\"" title "\"") && index($0, "type=\"lxvst\"") { inside = 1 }
    inside && /<\/Processor>/ { inside = 0 }
    inside && /<Controllable / && /parameter="1"/ { match($0, /value="[^"]*"/); print substr($0, RSTART + 7, RLENGTH - 8); exit }
  ' "$out_dir/acceptance.ardour")
  if [ -z "$value" ]; then
    echo "ardour-check: FAIL: no saved Gain of $plugin in the session" >&2
    failed=1
  elif awk -v v="$value" -v d="$gain_default" 'BEGIN { exit !(v == d) }'; then
    echo "ardour-check: FAIL: $plugin's saved Gain is still its default ($value) after the drag" >&2
    failed=1
  else
    echo "ardour-check: $plugin saved Gain $value (default $gain_default)"
  fi
done
[ "$failed" -eq 0 ] || exit 1

# 10. The preset's values, as the plug-in's own program of that name gives
# them, must be what Ardour stored for the mono plug-in and what its first
# instance holds in the reopened session (Ardour's scripting API reads no
# other instance).
program=$(LC_ALL=C "$testhost" "$vst_dir/$preset_plugin.so" --programs |
  awk -v name="$preset_name" 'index($0, "\"" name "\"") { sub(/^program /, ""); sub(/[*]?:.*/, ""); print; exit }')
[ -n "$program" ] || fail "the test host lists no program \"$preset_name\" of $preset_plugin"
expected=$(LC_ALL=C "$testhost" "$vst_dir/$preset_plugin.so" --program "$program" --params |
  awk -v n="$preset_params" '/^parameter / { i = $2 + 0; if (i < n) printf "%s%s", (i ? " " : ""), $NF } END { print "" }')
echo "ardour-check: \"$preset_name\" (program $program) is $expected"
stored=$(awk -v title="${title[$preset_plugin]}" -v n="$preset_params" '
  index($0, "<Processor ") && index($0, "name=\"" title "\"") && index($0, "type=\"lxvst\"") { inside = 1 }
  inside && /<\/Processor>/ { inside = 0 }
  inside && /<Controllable / && match($0, /parameter="[0-9]+"/) {
    p = substr($0, RSTART + 11, RLENGTH - 12) + 0
    if (p < n && match($0, /value="[^"]*"/)) v[p] = substr($0, RSTART + 7, RLENGTH - 8)
  }
  END { for (p = 0; p < n; ++p) printf "%s%s", (p ? " " : ""), (p in v ? v[p] : "none"); print "" }
' "$out_dir/acceptance-preset.ardour")
cat > "$work/reopen.lua" << LUA
io.stdout:setvbuf("no")
AudioEngine:set_backend("None (Dummy)", "", "")
local s = load_session("$session_dir", "acceptance")
if not s then print("ERROR the session does not open") return end
for r in s:get_routes():iter() do
  local i = 0
  while true do
    local proc = r:nth_plugin(i)
    if proc:isnil() then break end
    if proc:name() == "${title[$preset_plugin]}" then
      print("INSTANCES " .. proc:to_insert():get_count())
      local line = "VALUES"
      for p = 0, $preset_params - 1 do
        line = line .. " " .. string.format("%.6f", ARDOUR.LuaAPI.get_processor_param(proc, p, true))
      end
      print(line)
    end
    i = i + 1
  end
end
close_session()
LUA
ardour7-lua "$work/reopen.lua" > "$out_dir/reopen.log" 2>&1 || true
same() {
  awk -v a="$1" -v b="$2" 'BEGIN { n = split(a, x, " "); if (n != split(b, y, " ")) exit 1
    for (i = 1; i <= n; ++i) { d = x[i] - y[i]; if (x[i] == "none" || d > 1e-4 || d < -1e-4) exit 1 } }'
}
same "$stored" "$expected" || fail "Ardour stored $stored for $preset_plugin after the preset, not $expected"
echo "ardour-check: Ardour stored the preset's values for $preset_plugin: $stored"
values=$(sed -n 's/^VALUES //p' "$out_dir/reopen.log" | head -n 1)
[ -n "$values" ] || { cat "$out_dir/reopen.log" >&2; fail "the reopened session shows no $preset_plugin"; }
same "$values" "$expected" || fail "$preset_plugin holds $values in the reopened session, not $expected"
echo "ardour-check: reopened, $preset_plugin ($(sed -n 's/^INSTANCES //p' "$out_dir/reopen.log" | head -n 1) instances) holds the preset: $values"

# Prints the base64 chunk that the session file FILE (in $out_dir) holds
# for PLUGIN.
saved_chunk() {
  awk -v title="${title[$2]}" '
    index($0, "<Processor ") && index($0, "name=\"" title "\"") && index($0, "type=\"lxvst\"") { inside = 1 }
    inside && /<\/Processor>/ { inside = 0 }
    inside && /<chunk / { sub(/.*<chunk[^>]*>/, ""); sub(/<\/chunk>.*/, ""); print; exit }
  ' "$out_dir/$1"
}

# 11. The stereo plug-in's chunk in the session saved after the preset skin
# must name the chosen skin: Ardour gives it back to the plug-in when the
# session is reopened.
chunk=$(saved_chunk "acceptance-skin.ardour" "$skin_plugin")
[ -n "$chunk" ] || fail "the session saved after the preset skin holds no chunk of $skin_plugin"
printf '%s' "$chunk" | base64 -d 2> /dev/null | grep -q "chosen skins/chosen.xml" ||
  fail "the chunk of $skin_plugin saved after the preset skin does not name $skin_dir/chosen.xml"
echo "ardour-check: the saved chunk of $skin_plugin names the chosen preset skin"
# The chunk saved after the MIDI mapping holds the preset's own MIDI input
# settings (every factory program uses the global ones).
chunk=$(saved_chunk "acceptance-midi.ardour" "$midi_plugin")
[ -n "$chunk" ] || fail "the session saved after the MIDI mapping holds no chunk of $midi_plugin"
printf '%s' "$chunk" | base64 -d 2> /dev/null | grep -q "<MIDIInputDefault>0</MIDIInputDefault>" ||
  fail "the chunk of $midi_plugin saved after the MIDI mapping does not hold the preset's own MIDI input settings"
echo "ardour-check: the saved chunk of $midi_plugin holds the preset's own MIDI mapping"
echo "ardour-check: passed in $(($(date +%s) - start)) s"
