# Shared helpers of the end-to-end tests: a private X server with a window
# manager and a tray host, a private PulseAudio with a null sink whose monitor
# records what the program plays, and the program itself under faketime.
# Every test sources this file and gets its own folder, display and sound server.

# -E: a command that fails inside a function still reaches the ERR report.
set -eEuo pipefail

E2E_PROGRAM=${E2E_PROGRAM:?path of the tallyday executable}
E2E_ARTEFACTS=${E2E_ARTEFACTS:-$PWD/e2e-artefacts}
mkdir -p "$E2E_ARTEFACTS"

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-e2e-XXXXXX")
export TALLYDAY_HOME=$E2E_WORK/home
mkdir -p "$TALLYDAY_HOME/data"
# The shipped sounds, as they lie beside the program.
cp -r "$(dirname "$E2E_PROGRAM")/wave" "$TALLYDAY_HOME/" 2>/dev/null || true
export XDG_RUNTIME_DIR=$E2E_WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export HOME=$E2E_WORK/userhome
mkdir -p "$HOME"
# Qt's accessibility bridge and portals would look for a session bus.
export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
# No test reaches the desktop's session bus, nor has one started for its X
# display: the program finds no bus unless the test starts its own
# (start_session_bus).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-session-bus"
E2E_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QT_QPA_PLATFORM=xcb

# Every wait of these tests waits for its event, up to one limit generous
# enough for a loaded two-core machine: E2E_WAIT_SECONDS (60) times
# E2E_TIME_SCALE (a whole number, 1 unless a slow machine needs more). A wait
# that names a longer time keeps it, scaled the same.
E2E_TIME_SCALE=${E2E_TIME_SCALE:-1}
E2E_WAIT_LIMIT=$((${E2E_WAIT_SECONDS:-60} * E2E_TIME_SCALE))

E2E_PIDS=()
E2E_APP_PID=""
E2E_RECORD_PID=""
E2E_SOUND_PID=""

log() { printf '[e2e %s] %s\n' "$(date +%T)" "$*" >&2; }
fail() {
    log "FAIL: $*"
    shot "failure-$(basename "$0" .sh)" || true
    cp "$E2E_WORK/app.log" "$E2E_ARTEFACTS/failure-$(basename "$0" .sh).log" 2>/dev/null || true
    [ -s "$E2E_WORK/wm.log" ] && log "window manager said: $(tail -n 5 "$E2E_WORK/wm.log")"
    exit 1
}

# A command that fails outside a wait ends the test (set -e); it says which,
# where and from which calls, rather than ending in silence. Only the test's
# own shell tells: a command substitution runs its commands with -e cleared but
# still calls the trap, and what fails there is either handled or fails the
# command that holds it.
failed_command() {
    local status=$? command=$BASH_COMMAND i calls=""
    [ "$BASHPID" = "$$" ] || return 0
    for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
        calls+=" ${FUNCNAME[i]}@$(basename "${BASH_SOURCE[i]}"):${BASH_LINENO[i - 1]}"
    done
    log "FAIL: status $status from '$command' in$calls"
    shot "failure-$(basename "$0" .sh)" || true
}
trap failed_command ERR

# stop_pid PID...: asks each process to end (SIGTERM), gives them a few
# seconds, then kills those still there; reaps the test's own children.
stop_pid() {
    local p left=()
    for p in "$@"; do
        [ -n "$p" ] && kill -TERM "$p" 2>/dev/null && left+=("$p")
    done
    [ ${#left[@]} -gt 0 ] || return 0
    local end=$((SECONDS + 5 * E2E_TIME_SCALE)) alive=("${left[@]}")
    while [ ${#alive[@]} -gt 0 ] && [ $SECONDS -le $end ]; do
        sleep 0.1
        alive=()
        for p in "${left[@]}"; do pid_alive "$p" && alive+=("$p"); done
    done
    for p in "${alive[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    for p in "${left[@]}"; do wait "$p" 2>/dev/null || true; done
}
# A process that has ended is a zombie until its parent waits for it.
pid_alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ]; }

# Ends the program first (its sound helper ends with it), then the tools in
# the reverse order of their start, then the sound server; removes what
# libfaketime may leave for the processes of this test in /dev/shm.
cleanup() {
    stop_pid "$E2E_RECORD_PID"
    stop_pid "$E2E_APP_PID"
    local i
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do stop_pid "${E2E_PIDS[i]}"; done
    stop_sound
    for i in "$E2E_APP_PID" "${E2E_PIDS[@]}"; do
        [ -n "$i" ] && rm -f "/dev/shm/sem.faketime_sem_$i" "/dev/shm/faketime_shm_$i"
    done
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT

start_desktop() {
    local fdfile=$E2E_WORK/display
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    # The server writes its display number and a newline once it is ready.
    wait_until 30 "X server" line_written "$fdfile"
    export DISPLAY=":$(cat "$fdfile")"
    wait_until 30 "X server $DISPLAY to answer" xdpyinfo
    # The window manager: openbox unless E2E_WM names another. One that could
    # not reach the new server (seen on a loaded machine) is started again.
    local try wm
    for try in 1 2 3; do
        "${E2E_WM:-openbox}" >"$E2E_WORK/wm.log" 2>&1 &
        wm=$!
        E2E_PIDS+=("$wm")
        wait_until 30 "window manager" wm_up_or_gone "$wm"
        wm_up && break
        log "the window manager ended at its start: $(tail -n 1 "$E2E_WORK/wm.log")"
        wait "$wm" 2>/dev/null || true
    done
    wm_up || fail "no window manager after three starts"
    settle_keyboard
    if [ "${1:-tray}" = tray ]; then
        tint2 >/dev/null 2>&1 &
        E2E_PIDS+=($!)
        wait_until 30 "tray host" tray_host_up
    fi
}

# line_written FILE: the file ends with a whole line.
line_written() { [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ]; }
# The tray host is up once its notification area owns the tray selection: a
# program started before that finds no tray and shows its icon elsewhere first.
tray_host_up() { xwininfo -root -tree 2>/dev/null | grep -q '"tint2": ("tint2"' && tray_owned; }
tray_owned() {
    PYTHONPATH="$E2E_TESTS/e2e" python3 -c '
import sys
from xlib import atom, open_display, x
d = open_display()
sys.exit(0 if x.XGetSelectionOwner(d, atom(d, "_NET_SYSTEM_TRAY_S0")) else 1)'
}
# A window manager has taken the screen: it names its check window on the root.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_up_or_gone() { wm_up || ! pid_alive "$1"; }
# settle_keyboard: the first key the server is sent once the window manager
# runs changes the keyboard map it sees (the test's fake keyboard takes over),
# and openbox then lets go of every key of its own and takes them again; a key
# of its (Alt+F4) that comes meanwhile reaches the focused window instead and
# is lost. So one key that nothing takes is sent first, and the window manager
# waited for until it has handled it (wm_caught_up.py).
settle_keyboard() {
    xdotool key Shift_L
    wait_until 30 "the window manager to take the keyboard's new map" \
        python3 "$E2E_TESTS/e2e/wm_caught_up.py"
}

# start_wayland_desktop [tray|bare]: a headless sway with one output of 1280
# x 800, the program on Qt's Wayland platform, a virtual pointer of the test's
# (wl_pointer.py; the compositor has no other input device), and with "tray"
# waybar, whose tray is the StatusNotifierItem watcher and host, on the test's
# session bus (start_session_bus first). sway refuses to run as root, so under
# root it runs as nobody in a runtime folder of its own, which root's clients
# reach by its path.
start_wayland_desktop() {
    local dir=$E2E_WORK/sway as=()
    E2E_WAYLAND=1
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland XDG_CURRENT_DESKTOP=sway
    export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1
    ls /dev/dri/renderD* >/dev/null 2>&1 || export WLR_RENDERER=pixman
    mkdir -p "$dir" && chmod 700 "$dir"
    printf '%s\n' 'output HEADLESS-1 resolution 1280x800 bg #306090 solid_color' \
        'xwayland disable' 'default_border normal 2' >"$dir/config"
    if [ "$(id -u)" = 0 ]; then
        chmod 711 "$E2E_WORK"
        chown -R nobody "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    XDG_RUNTIME_DIR=$dir HOME=$dir "${as[@]}" sway -c "$dir/config" >"$E2E_WORK/wm.log" 2>&1 &
    E2E_SWAY_PID=$!
    E2E_PIDS+=($!)
    wait_until 30 "compositor" eval 'ls "$dir"/sway-ipc.*.sock'
    SWAYSOCK=$(ls "$dir"/sway-ipc.*.sock)
    export SWAYSOCK
    WAYLAND_DISPLAY=$(ls "$dir"/wayland-* | grep -v '\.lock$' | head -n 1)
    export WAYLAND_DISPLAY
    wait_until 30 "compositor to answer" swaymsg -t get_outputs
    local fifo=$E2E_WORK/pointer.fifo
    mkfifo "$fifo"
    python3 "$E2E_TESTS/e2e/wl_pointer.py" 1280 800 <"$fifo" >"$E2E_WORK/pointer.log" 2>&1 &
    E2E_PIDS+=($!)
    exec 7>"$fifo"
    wait_until 10 "virtual pointer" grep -qx ready "$E2E_WORK/pointer.log"
    if [ "${1:-tray}" = tray ]; then
        printf '%s\n' '{"layer": "top", "position": "bottom", "height": 26,' \
            '"modules-right": ["tray"], "tray": {"icon-size": 18}}' >"$E2E_WORK/waybar.json"
        waybar -c "$E2E_WORK/waybar.json" >"$E2E_WORK/waybar.log" 2>&1 &
        E2E_WAYBAR_PID=$!
        E2E_PIDS+=($!)
        wait_until 30 "tray host" sni_host_up
    fi
}
sni_watcher_property() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1"
}
sni_host_up() { sni_watcher_property IsStatusNotifierHostRegistered | grep -q 'boolean true'; }
# sni_item [PID]: the program's item (or that of the process given) among
# those registered with the watcher, as "service/path".
sni_item() {
    local item pid want=${1:-$E2E_APP_PID}
    for item in $(sni_watcher_property RegisteredStatusNotifierItems | sed -n 's/^ *string "\(.*\)"$/\1/p'); do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:${item%%/*}" |
            sed -n 's/^ *uint32 //p')
        [ "$pid" = "$want" ] && echo "$item" && return 0
    done
    return 1
}
# sni_call METHOD: a call of the item's, as a tray host makes it (Activate
# for a click, SecondaryActivate for the middle button, ContextMenu).
sni_call() {
    local item
    item=$(sni_item) || fail "the program's icon is not registered"
    dbus-send --session --print-reply --dest="${item%%/*}" "/${item#*/}" \
        "org.kde.StatusNotifierItem.$1" int32:0 int32:0 >/dev/null
}
# wl_windows: the program's windows the compositor shows, one a line: "id x y
# w h title", the place and size of the window's own area on the output.
wl_windows() {
    swaymsg -t get_tree | jq -r --argjson pid "$E2E_APP_PID" '.. | objects |
        select(.pid? == $pid and .visible == true) |
        "\(.id) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.name)"'
}
# wl_window W H [TITLE]: "id x y" of the program's shown window of that size
# (a size of "-" is any).
wl_window() {
    local id x y w h title
    while read -r id x y w h title; do
        [[ "$1" = - || "$w" = "$1" ]] && [[ "$2" = - || "$h" = "$2" ]] &&
            { [ -z "${3:-}" ] || [ "$title" = "$3" ]; } &&
            echo "$id $x $y" && return 0
    done < <(wl_windows)
    return 1
}
wl_window_gone() { ! wl_window "$@" >/dev/null; }
# wl_focused ID: the compositor's keyboard focus is on the window.
wl_focused() { swaymsg -t get_tree | jq -e --argjson id "$1" '.. | objects | select(.id? == $id) | .focused' >/dev/null; }
# wl_click_in W H X Y [TITLE]: a click at a point of the program's window of
# that size.
wl_click_in() {
    local place x y
    place=$(wl_window "$1" "$2" "${5:-}") || fail "no window of $1 x $2 to click"
    read -r _ x y <<<"$place"
    echo "click $((x + $3)) $((y + $4))" >&7
}
# wl_click_until WHAT CHECK W H X Y [TITLE]: a click at the point of the
# window (as wl_click_in) until CHECK (a command line, evaluated) holds. A
# click the program took no notice of (its window not ready yet) is given
# again while the window is there, never within the double-click time.
wl_click_until() {
    local what=$1 check=$2 end=$((SECONDS + E2E_WAIT_LIMIT)) look
    shift 2
    until eval "$check" >/dev/null 2>&1; do
        [ $SECONDS -le $end ] || fail "timed out after ${E2E_WAIT_LIMIT}s waiting for $what"
        wl_window "$1" "$2" "${5:-}" >/dev/null && wl_click_in "$@"
        look=$((SECONDS + 3 * E2E_TIME_SCALE))
        while ! eval "$check" >/dev/null 2>&1 && [ $SECONDS -le $look ]; do sleep 0.1; done
        eval "$check" >/dev/null 2>&1 || past_double_click
    done
}
# wl_pixel W H X Y [TITLE]: "r,g,b" of a point of the program's window of
# that size, as the compositor shows it.
wl_pixel() {
    local place x y
    place=$(wl_window "$1" "$2" "${5:-}") || return 1
    read -r _ x y <<<"$place"
    grim -g "$((x + $3)),$((y + $4)) 1x1" -t ppm - | tail -c 3 | od -An -tu1 |
        awk '{print $1 "," $2 "," $3}'
}

start_sound() {
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=tdnull" --load="module-native-protocol-unix" \
        >/dev/null 2>&1
    wait_until 10 "sound server" pactl info
    E2E_SOUND_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid") || fail "the sound server wrote no PID"
    pactl set-default-sink tdnull
}
# Ends the test's sound server by its PID (it lives in the test's own runtime folder).
stop_sound() {
    [ -n "$E2E_SOUND_PID" ] || return 0
    local pid=$E2E_SOUND_PID
    E2E_SOUND_PID=""
    stop_pid "$pid"
}

# Records the null sink's monitor (its own rate and format) until stop_recording.
# At the recorder's default latency (about two seconds of buffer) the end of
# what was played is lost when the recorder stops and plays look cut short, so
# it records in small pieces.
start_recording() {
    parec -d tdnull.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
        >"$E2E_WORK/record.raw" 2>/dev/null &
    E2E_RECORD_PID=$!
}
stop_recording() {
    stop_pid "$E2E_RECORD_PID"
    E2E_RECORD_PID=""
}
# Peak amplitude (0..1) of what was recorded.
recorded_peak() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/record.raw" -n stat 2>&1 |
        awk '/Maximum amplitude/ {print $3}'
}

# sound_runs [RAW-FILE]: the length in ms of each run of sound in a recording
# (s16le, 44100 Hz, stereo; by default the last one), one per line. A 10 ms
# piece is sound when a sample passes 1/1000 of full scale; 50 ms of silence
# end a run.
sound_runs() {
    od -An -v -td2 -w2 "${1:-$E2E_WORK/record.raw}" | awk '
        { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v; if (++n < 882) next }
        peak > 32 { if (!inRun) start = piece; inRun = 1; last = piece }
        inRun && piece - last >= 5 { print (last - start + 1) * 10; inRun = 0 }
        { n = 0; peak = 0; piece++ }
        END { if (inRun) print (last - start + 1) * 10 }'
}

# ended_plays: how many runs of sound (as sound_runs counts them) the
# recording holds that have ended, 50 ms of silence recorded after them.
ended_plays() {
    od -An -v -td2 -w2 "$E2E_WORK/record.raw" | awk '
        { v = $1 < 0 ? -$1 : $1; if (v > peak) peak = v; if (++n < 882) next }
        peak > 32 { if (!inRun) start = piece; inRun = 1; last = piece }
        inRun && piece - last >= 5 { ended++; inRun = 0 }
        { n = 0; peak = 0; piece++ }
        END { print ended + 0 }'
}
# plays_ended N: at least N runs of sound have been recorded to their end.
plays_ended() { [ "$(ended_plays)" -ge "$1" ]; }

# wave_sound_ms WAVE: how long the wave file sounds, measured as sound_runs
# measures a recording of it.
wave_sound_ms() {
    sox "$1" -t raw -r 44100 -e signed -b 16 -c 2 "$E2E_WORK/wave.raw" &&
        sound_runs "$E2E_WORK/wave.raw" | head -n 1
}

# wait_until SECONDS WHAT COMMAND...: polls the command every 100 ms until it
# succeeds, for the seconds given or the common limit, whichever is longer,
# both scaled by E2E_TIME_SCALE.
wait_until() {
    local seconds=$(($1 * E2E_TIME_SCALE)) what=$2
    shift 2
    [ "$seconds" -ge "$E2E_WAIT_LIMIT" ] || seconds=$E2E_WAIT_LIMIT
    local end=$((SECONDS + seconds))
    while [ $SECONDS -le $end ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "timed out after ${seconds}s waiting for $what"
}

# pause SECONDS: for the few waits that are a span of the program's own (the
# double-click time, a clock that must tick on) or that give something that
# must not happen the time to show itself; never for an event.
pause() { sleep "$1"; }
# A second click on the tray icon within the double-click time opens nothing:
# the next click comes after it.
past_double_click() { pause 1; }
# cell_point N BAR: "X Y", the middle of day cell N (1 to 42) of the
# calendar's month grid in window pixels, the menu bar BAR pixels high. The
# grid holder stands at 30,3810 twips of the client area, its cells (525 x
# 495) at 30 + 540 x column, 30 + 510 x row within it.
cell_point() {
    local row=$((($1 - 1) / 7)) column=$((($1 - 1) % 7))
    echo "$(((30 + 30 + 540 * column + 262) / 15)) $(($2 + (3810 + 30 + 510 * row + 247) / 15))"
}
# window_sized ID W H: the window's client area is W x H pixels.
window_sized() {
    local w h
    read -r _ _ w h < <(window_geometry "$1")
    [ "$w" = "$2" ] && [ "$h" = "$3" ]
}
# popup_menu_up: one of the program's menus (a menu bar's or a context menu)
# is open: a viewable top-level window of the program's that the window
# manager does not frame (Qt marks a menu shown a second time as a normal
# window, so its type tells nothing).
popup_menu_up() {
    local id info
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" &&
            xprop -id "$id" WM_CLASS 2>/dev/null | grep -qi '"tallyday"' && return 0
    done
    return 1
}
# window_ready ID: the window is mapped and viewable.
window_ready() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# start_app [FAKE-TIME]: starts the program, under libfaketime when a fake
# time is given. libfaketime keeps its state in /dev/shm under the PID of the
# process that made it, and a process ended by a signal leaves it there; so
# one faketime wrapper per start holds the state (its child only sleeps) and
# the program and its helpers load the library directly and use that state
# (FAKETIME_SHARED) instead of making their own. $E2E_APP_PID is the program
# itself; ending the sleeper at the end lets the wrapper remove the state.
E2E_FAKETIME_LIB=$(for d in /usr/lib/*/faketime /usr/lib/faketime /usr/local/lib/faketime; do
    [ -f "$d/libfaketime.so.1" ] && echo "$d/libfaketime.so.1" && break; done || true)
start_app() {
    local fake=${1:-}
    if [ -n "$fake" ]; then
        [ -n "$E2E_FAKETIME_LIB" ] || fail "libfaketime is not installed"
        faketime -f "$fake" sleep 1000000 >/dev/null 2>&1 &
        local holder=$! sleeper="" shared=""
        E2E_PIDS+=("$holder")
        wait_until 10 "the faked clock's holder" eval 'sleeper=$(pgrep -P "$holder")'
        sleeper=$(pgrep -P "$holder")
        E2E_PIDS+=("$sleeper")
        shared=$(tr '\0' '\n' <"/proc/$sleeper/environ" | sed -n 's/^FAKETIME_SHARED=//p')
        [ -n "$shared" ] || fail "the faked clock's holder shares no state"
        FAKETIME=$fake FAKETIME_SHARED=$shared FAKETIME_DONT_FAKE_MONOTONIC=1 \
            LD_PRELOAD=$E2E_FAKETIME_LIB "$E2E_PROGRAM" >"$E2E_WORK/app.log" 2>&1 &
    else
        "$E2E_PROGRAM" >"$E2E_WORK/app.log" 2>&1 &
    fi
    E2E_APP_PID=$!
}
# stop_app: ends the program gently (SIGTERM, as a session's end does), then by force.
stop_app() {
    stop_pid "$E2E_APP_PID"
}

app_running() { [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; }

# Visible top-level windows of the program with the given title, as X ids
# (--all: of the program and of that title; by default xdotool takes either).
windows_named() { xdotool search --all --onlyvisible --pid "$E2E_APP_PID" --name "^$1\$" 2>/dev/null || true; }
# The calendar window: the program's visible window of the calendar's fixed
# width (7185 twips).
calendar_window() {
    local id w
    for id in $(windows_named Tallyday); do
        read -r _ _ w _ < <(window_geometry "$id")
        [ "$w" = 479 ] && echo "$id" && return 0
    done
    return 1
}
calendar_gone() { ! calendar_window >/dev/null; }
# window_titled TITLE: the program's visible window of that title.
window_titled() { windows_named "$1" | head -n 1 | grep .; }
window_gone() { ! window_titled "$1" >/dev/null; }
# click_in ID X Y: a click at a point of the window's client area.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# The tray icon: the program's small window embedded in the tray host.
tray_icon_geometry() {
    local id pid=${1:-$E2E_APP_PID}
    for id in $(xdotool search --all --pid "$pid" --classname . 2>/dev/null); do
        local g
        g=$(xdotool getwindowgeometry "$id" 2>/dev/null) || continue
        local size pos
        size=$(sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p' <<<"$g")
        pos=$(sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p' <<<"$g")
        local w=${size%x*} h=${size#*x} y=${pos#*,}
        if [ "$w" -le 32 ] && [ "$h" -le 32 ] && [ "$w" -ge 8 ] && [ "$y" -ge 700 ]; then
            echo "$id ${pos%,*} $y $w $h"
            return 0
        fi
    done
    return 1
}

click_tray_icon() {
    local id x y w h geometry=""
    # A window of the program closing meanwhile (the splash, as the start-up
    # picture begins to glide) can make one search come back empty.
    wait_until 5 "tray icon" tray_icon_geometry
    geometry=$(tray_icon_geometry) || geometry=$(tray_icon_geometry) || fail "no tray icon"
    read -r id x y w h <<<"$geometry"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

window_geometry() { # prints "x y w h" of an X window
    xdotool getwindowgeometry "$1" | awk '
        /Position/ {split($2, p, ","); x = p[1]; y = p[2]}
        /Geometry/ {split($2, s, "x"); w = s[1]; h = s[2]}
        END {print x, y, w, h}'
}

# window_actions ID: what the window manager offers for the window, one
# action a line, without the _NET_WM_ACTION_ prefix.
window_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //' | tr ',' '\n' |
        sed 's/^ *_NET_WM_ACTION_//'
}
window_minimised() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
window_restored() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
window_active() { [ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')))" = "$(($1))" ]; }
# window_focused ID: the X input focus is on the window (the active window
# is the window manager's word, the focus the server's).
window_focused() { [ "$(($(xdotool getwindowfocus 2>/dev/null || echo 0)))" = "$(($1))" ]; }

has_state_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }

shot() {
    if [ -n "${E2E_WAYLAND:-}" ]; then
        grim "$E2E_ARTEFACTS/$1.png" 2>/dev/null && log "screenshot $1.png"
    else
        import -window root "$E2E_ARTEFACTS/$1.png" 2>/dev/null && log "screenshot $1.png"
    fi
}

# window_pixel ID X Y: "r,g,b" of a pixel of the window as it shows now.
window_pixel() {
    import -window "$1" "$E2E_WORK/window.png" &&
        convert "$E2E_WORK/window.png" -format \
            "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# region_digest ID [WxH+X+Y]: a digest of the window's pixels, or of the part
# given in window pixels.
region_digest() {
    import -window "$1" ${2:+-crop "$2"} rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
# repainted ID REGION BEFORE: the region no longer shows BEFORE (a digest) and
# holds still between two looks, so a panel that glides in has arrived.
repainted() {
    local now
    now=$(region_digest "$1" "$2")
    [ "$now" != "$3" ] && [ "$now" = "$(region_digest "$1" "$2")" ]
}
# snooze_panel_up ID: the alarm window's snooze choices (grey, over the white
# note box) are showing.
snooze_panel_up() { [ "$(window_pixel "$1" 283 77)" = 192,192,192 ]; }
# held_still ID REGION: the region shows the same between two looks.
held_still() { [ "$(region_digest "$1" "$2")" = "$(region_digest "$1" "$2")" ]; }
# after_repaint SECONDS WHAT ID REGION COMMAND...: runs the command (a click,
# keys typed) and waits until it has changed what the region shows.
after_repaint() {
    local seconds=$1 what=$2 id=$3 region=$4 before
    shift 4
    before=$(region_digest "$id" "$region")
    "$@"
    wait_until "$seconds" "$what" repainted "$id" "$region" "$before"
}

write_settings() { # key=value lines under the section
    { printf '[NOTE INITIALIZE]\r\n'; for kv in "$@"; do printf '%s\r\n' "$kv"; done; } \
        >"$TALLYDAY_HOME/NOTE.INI"
}

# The day number of a date (YYYY-MM-DD): days since 30 December 1899.
date_serial() { echo $(($(date -u -d "$1" +%s) / 86400 + 25569)); }

# pad TEXT WIDTH: the text blank-padded on the right to the width.
pad() { printf "%-${2}.${2}s" "$1"; }

# day_record TIMES ICON ALARM-ON(0|1) ALARM-TIME ADJUST NOTE: one 233-byte record.
day_record() {
    local on='\x00\x00'
    [ "$3" = 1 ] && on='\xff\xff'
    pad "$1" 19
    printf "\\x$(printf %02x "$2")\\x00"
    printf "$on"
    pad "$4" 8
    printf "\\x$(printf %02x "$5")\\x00"
    pad "$6" 200
}

# expect_day_file SERIAL ARTEFACT TIMES ICON ALARM-ON ALARM-TIME ADJUST NOTE: the
# day file of SERIAL waited for, and true when it holds just the one record
# day_record makes of the last six arguments; when not, a copy of it is kept
# among the artefacts as ARTEFACT.
expect_day_file() {
    local file=$TALLYDAY_HOME/data/$1.cdy artefact=$2
    shift 2
    wait_until 10 "the day file $(basename "$file")" test -s "$file"
    day_record "$@" >"$E2E_WORK/expected.cdy"
    cmp "$file" "$E2E_WORK/expected.cdy" && return 0
    cp "$file" "$E2E_ARTEFACTS/$artefact"
    return 1
}

# The quick menu: the program's visible 157 x 74 px window.
menu_window() {
    local id
    for id in $(windows_named Tallyday); do
        read -r _ _ w h < <(window_geometry "$id")
        [ "$w" = 157 ] && [ "$h" = 74 ] && echo "$id" && return 0
    done
    return 1
}
menu_closed() { ! menu_window >/dev/null; }
app_ended() { ! app_running; }

# A visible window titled Tallyday wider than the quick menu and lower than the
# alarm window: the message box (the tray icon's window bears the title too).
confirmation_up() {
    local id
    for id in $(windows_named Tallyday); do
        read -r _ _ w h < <(window_geometry "$id")
        [ "$w" -gt 157 ] && [ "$h" -lt 170 ] && return 0
    done
    return 1
}

confirmation_gone() { ! confirmation_up; }

# menu_after FAILURE ACTION...: ACTION taken, and the quick menu waited for;
# one the program took no notice of (its start-up still under way) is taken
# again. FAILURE is told when no menu came within the wait limit.
menu_after() {
    local failure=$1 end=$((SECONDS + E2E_WAIT_LIMIT)) look
    shift
    while [ $SECONDS -le $end ]; do
        "$@"
        look=$((SECONDS + 3 * E2E_TIME_SCALE))
        while [ $SECONDS -le $look ]; do
            menu_window >/dev/null && return 0
            sleep 0.1
        done
    done
    fail "$failure"
}

# A click on the tray icon while no menu is shown, never within the
# double-click time of the last one.
click_tray_icon_once() {
    menu_window >/dev/null && return 0
    past_double_click
    menu_window >/dev/null || click_tray_icon
}

# open_quick_menu: a click on the tray icon, and the quick menu waited for.
open_quick_menu() {
    menu_after "timed out after ${E2E_WAIT_LIMIT}s waiting for quick menu" click_tray_icon_once
}

# open_scheduler: the quick menu's "Scheduler" (its first entry), and the
# calendar window waited for.
open_scheduler() {
    open_quick_menu
    xdotool mousemove --window "$(menu_window)" 50 11 click 1
    wait_until 15 "calendar window" calendar_window
}

# Quick menu -> "End Program" -> Yes, and wait until the process has ended.
end_program_via_tray() {
    open_quick_menu
    local menu
    menu=$(menu_window)
    # "End Program" is the fourth entry of the menu panel.
    xdotool mousemove --window "$menu" 50 59 click 1
    wait_until 5 "End Program confirmation" confirmation_up
    [ -n "${1:-}" ] && shot "$1"
    xdotool key alt+y
    wait_until 10 "program to end" app_ended
}

# alarm_window TITLE-REGEX: the alarm window (301 x 178 px) when it is shown.
alarm_window() {
    local id
    for id in $(windows_named "$1"); do
        read -r _ _ w h < <(window_geometry "$id")
        [ "$w" -ge 290 ] && [ "$h" -ge 170 ] && echo "$id" && return 0
    done
    return 1
}

# A private session bus for the test; it starts no service on demand.
start_session_bus() {
    local out
    out=$(dbus-daemon --config-file="$E2E_TESTS/session-bus.conf" --fork --print-address=1 \
        --print-pid=1) || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=${out%%$'\n'*}
    E2E_PIDS+=("${out##*$'\n'}")
}

bus_name_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# start_notification_daemon CONFIG: dunst on the test's bus and display.
start_notification_daemon() {
    dunst -config "$1" >"$E2E_WORK/dunst.log" 2>&1 &
    E2E_DUNST_PID=$!
    E2E_PIDS+=($!)
    wait_until 10 "notification daemon" bus_name_owned org.freedesktop.Notifications
}
stop_notification_daemon() {
    kill "$E2E_DUNST_PID" 2>/dev/null || true
    wait_until 10 "notification daemon to go" eval '! bus_name_owned org.freedesktop.Notifications'
}

# Records what is said to and by the notification service, in dbus-monitor's
# words, to $E2E_WORK/bus.log.
start_bus_monitor() {
    dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
        "type='signal',interface='org.freedesktop.Notifications'" >"$E2E_WORK/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    # Once a monitor, it gives up its own name on the bus and says so.
    wait_until 10 "bus monitor" grep -q 'member=NameLost' "$E2E_WORK/bus.log"
}
# bus_calls MEMBER: how many calls or signals of that name were recorded.
bus_calls() { grep -c "member=$1\$" "$E2E_WORK/bus.log" || true; }
# The arguments of the last call or signal of that name, one per line.
bus_args() {
    awk -v m="member=$1" '/^(method call|signal|method return|error)/ {keep = ($NF == m); if (keep) args = ""; next}
        keep {args = args $0 "\n"} END {printf "%s", args}' "$E2E_WORK/bus.log"
}
