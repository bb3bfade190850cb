# scripts/compare-clocks --wayland [SECONDS]: the native Wayland watch beside the X11 one under
# Xwayland, xclock -update 1 and oclock, on headless sway (wlroots' software renderer), all
# measured in one run of SECONDS. One sway holds the four clocks together for their own
# processor time, wakeups, memory, heap allocations and system calls; at the same time each
# clock runs alone on a sway of its own for the compositor's share (sway with its Xwayland and
# background), and an empty sway is the compositors' idle baseline.
# Sourced by scripts/compare-clocks, with root, seconds, the libraries and the process counters
# (cpu_ns, slices, rollup, rss_kib, mallocs) set.

warmup=$((seconds >= 300 ? 60 : 5))

tavrik_install_packages
(cd "$root" && cmake --preset linux >/dev/null &&
  cmake --build --preset linux --target tavrik tavrik-wayland tavrik_malloc_counter >/dev/null)
counter="$root/build/linux/bench/libtavrik_malloc_counter.so"
programs="$root/build/linux/platform/linux"

work=$(mktemp -d)
chmod 755 "$work"  # sway may run as another user, who reaches its folders through this one
clients=(native x11 xclock oclock)
for c in native x11; do
  mkdir "$work/$c"
  cp "$programs/tavrik" "$programs/tavrik-wayland" "$work/$c/"
done
# Apart, clear of each other and of the X clocks in the top-left corner.
printf '[LOCATION]\nX=6000\nY=3000\n' >"$work/native/Tavrik.ini"
printf '[LOCATION]\nX=9000\nY=3000\n' >"$work/x11/Tavrik.ini"
mkdir -m 700 "$work/home"  # the clients' home: whatever GTK keeps stays in the run's folder

pids=()
sways=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  local s
  for s in "${sways[@]}"; do kill -TERM -- "-$s" 2>/dev/null || true; done
  local deadline=$((SECONDS + 10))
  for s in "${sways[@]}"; do
    while kill -0 -- "-$s" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL -- "-$s" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# sway refuses to run as root; then it runs as nobody, who lets root into its Xwayland.
sway_user=()
[ "$(id -u)" -eq 0 ] && sway_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# start_sway NAME: a headless sway with Xwayland in a session of its own; sets wayland_NAME
# (its runtime folder and socket, as "folder socket"), x_NAME (its Xwayland's display) and
# sway_NAME (the session, whose processes are the compositor's share).
start_sway() {
  local folder="$work/sway-$1"
  mkdir -m 755 "$folder"
  mkdir -m 700 "$folder/run" "$folder/home"
  [ ${#sway_user[@]} -eq 0 ] || chown 65534 "$folder/run" "$folder/home"
  cat >"$folder/sway.conf" <<EOF
output HEADLESS-1 mode 1280x1024 position 0 0 bg #3a6ea5 solid_color
for_window [all] floating enable
xwayland force
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null && echo \$DISPLAY >$folder/run/x.new && mv $folder/run/x.new $folder/run/x-display'
EOF
  env -i PATH="$PATH" HOME="$folder/home" XDG_RUNTIME_DIR="$folder/run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setsid "${sway_user[@]}" sway -c "$folder/sway.conf" >"$folder/log" 2>&1 &
  sways+=($!)
  printf -v "sway_$1" %s "$!"
  if ! tavrik_wait_for "sway $1" 30 test -s "$folder/run/x-display"; then
    sed 's/^/  /' "$folder/log" >&2
    exit 1
  fi
  local socket
  socket=$(cd "$folder/run" && ls | grep -m1 -x 'wayland-[0-9]*')
  printf -v "wayland_$1" %s "$folder/run $socket"
  printf -v "x_$1" %s "$(cat "$folder/run/x-display")"
}

# start_client WHERE CLOCK [counted]: runs one clock on that sway; sets pid_CLOCK.
start_client() {
  local where="$1" clock="$2" wayland_var="wayland_$1" x_var="x_$1" folder socket
  read -r folder socket <<<"${!wayland_var}"
  local env=(env HOME="$work/home" XDG_RUNTIME_DIR="$folder" DBUS_SESSION_BUS_ADDRESS=
    XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config")
  [ -n "${3:-}" ] && env+=(LD_PRELOAD="$counter" TAVRIK_MALLOC_COUNT_FILE="$work/mallocs-$clock")
  local command
  case "$clock" in
    native) command=(WAYLAND_DISPLAY="$socket" DISPLAY= "$work/native/tavrik-wayland") ;;
    x11) command=(WAYLAND_DISPLAY= DISPLAY="${!x_var}" "$work/x11/tavrik" --backend=x11) ;;
    xclock) command=(WAYLAND_DISPLAY= DISPLAY="${!x_var}" xclock -update 1 -geometry 164x164+0+0) ;;
    oclock) command=(WAYLAND_DISPLAY= DISPLAY="${!x_var}" oclock -geometry 164x164+200+0) ;;
  esac
  "${env[@]}" "${command[@]}" >/dev/null 2>&1 &
  pids+=($!)
  printf -v "pid_$clock" %s "$!"
}

start_sway together
for c in "${clients[@]}"; do start_client together "$c" counted; done
for c in "${clients[@]}"; do
  start_sway "$c"
  start_client "$c" "$c"
done
start_sway idle

for name in Tavrik xclock oclock; do
  tavrik_wait_for "$name under Xwayland" 30 sh -c \
    "DISPLAY=$x_together xdotool search --onlyvisible --name '^$name\$' | grep -q ."
done
sleep "$warmup"

# The processes of each sway's session: sway, its Xwayland and its background.
declare -A session
for stat in /proc/[0-9]*/stat; do
  # After the name come the state, the parent, the group and the session.
  sid=$(sed 's/.*) //' "$stat" 2>/dev/null | awk '{print $4}') || continue
  pid=${stat#/proc/}
  session[$sid]+=" ${pid%/stat}"
done
session_ns() {
  local pid total=0
  for pid in ${session[$1]}; do total=$((total + $(cpu_ns "$pid" 2>/dev/null || echo 0))); done
  echo "$total"
}

declare -A cpu0 slices0 mallocs0 share0
for c in "${clients[@]}"; do
  pid_var="pid_$c" sway_var="sway_$c"
  cpu0[$c]=$(cpu_ns "${!pid_var}")
  slices0[$c]=$(slices "${!pid_var}")
  mallocs0[$c]=$(mallocs "$work/mallocs-$c")
  share0[$c]=$(session_ns "${!sway_var}")
done
share0[idle]=$(session_ns "$sway_idle")
sleep "$seconds"

declare -A ms_min share_min wakeups per_wakeup allocs_wakeup allocs_s memory pss
per_minute() { awk -v ns="$1" -v s="$seconds" 'BEGIN {printf "%.1f", ns / 1e6 * 60 / s}'; }
idle_share=$(($(session_ns "$sway_idle") - share0[idle]))
for c in "${clients[@]}"; do
  pid_var="pid_$c" sway_var="sway_$c"
  used=$(($(cpu_ns "${!pid_var}") - cpu0[$c]))
  woke=$(($(slices "${!pid_var}") - slices0[$c]))
  allocated=$(($(mallocs "$work/mallocs-$c") - mallocs0[$c]))
  share=$(($(session_ns "${!sway_var}") - share0[$c] - idle_share))
  [ "$share" -lt 0 ] && share=0
  ms_min[$c]=$(per_minute "$used")
  share_min[$c]=$(per_minute "$share")
  wakeups[$c]=$(awk -v n="$woke" -v s="$seconds" 'BEGIN {printf "%.2f", n / s}')
  per_wakeup[$c]=$(awk -v ns="$used" -v n="$woke" 'BEGIN {printf "%.0f", n ? ns / n / 1000 : 0}')
  allocs_wakeup[$c]=$(awk -v a="$allocated" -v n="$woke" 'BEGIN {printf "%.2f", n ? a / n : 0}')
  allocs_s[$c]=$(awk -v a="$allocated" -v s="$seconds" 'BEGIN {printf "%.1f", a / s}')
  pss[$c]=$(rollup "${!pid_var}" Pss)
  memory[$c]="$(rss_kib "${!pid_var}") / ${pss[$c]} / $(rollup "${!pid_var}" Anonymous)"
done

# System calls, counted by strace while the clocks are still idle.
declare -A calls_s calls_wakeup
for c in "${clients[@]}"; do
  pid_var="pid_$c"
  calls=$({ timeout -s INT 10 strace -c -f -q -p "${!pid_var}" 2>&1 >/dev/null || true; } |
    awk '$NF == "total" {print $4}')  # % time, seconds, usecs/call, calls
  calls_s[$c]=$(awk -v n="${calls:-0}" 'BEGIN {printf "%.1f", n / 10}')
  calls_wakeup[$c]=$(awk -v n="${calls_s[$c]}" -v w="${wakeups[$c]}" 'BEGIN {printf "%.1f", (w > 0 ? n / w : 0)}')
done

row() { printf '%-52s %15s %15s %16s %10s\n' "$@"; }
each() {  # each ARRAY TITLE: a row of one value per clock
  local -n values="$1"
  local c out=()
  for c in "${clients[@]}"; do out+=("${values[$c]}"); done
  row "$2" "${out[@]}"
}
sum() { awk -v a="$1" -v b="$2" 'BEGIN {print a + b}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
declare -A total_min
for c in "${clients[@]}"; do total_min[$c]=$(sum "${ms_min[$c]}" "${share_min[$c]}"); done
echo "compare-clocks --wayland: $seconds s on $(date -u +%Y-%m-%d), $(nproc) cores," \
  "headless sway $(sway --version | awk '{print $3}') (pixman) 1280x1024 with Xwayland"
row "" "Tavrik Wayland" "Tavrik X11" "xclock -update 1" oclock
each ms_min "processor time of the program, ms per minute"
each share_min "the compositor's share (clock alone), ms per minute"
each total_min "program + compositor, ms per minute"
each wakeups "wakeups per second"
each per_wakeup "processor time per wakeup, us"
each allocs_wakeup "heap allocations per wakeup (malloc, calloc, realloc)"
each allocs_s "heap allocations per second"
each calls_s "system calls per second (strace -c -f, 10 s)"
each calls_wakeup "system calls per wakeup"
each memory "RSS / PSS / private anonymous, KiB"
echo
echo "Tavrik Wayland against:"
row "" "Tavrik X11" "xclock -update 1" "" ""
row "  program" "$(ratio "${ms_min[native]}" "${ms_min[x11]}")" \
  "$(ratio "${ms_min[native]}" "${ms_min[xclock]}")" "" ""
row "  program + compositor" "$(ratio "${total_min[native]}" "${total_min[x11]}")" \
  "$(ratio "${total_min[native]}" "${total_min[xclock]}")" "" ""
row "  PSS" "$(ratio "${pss[native]}" "${pss[x11]}")" "$(ratio "${pss[native]}" "${pss[xclock]}")" "" ""
row "  heap allocations per second" "$(ratio "${allocs_s[native]}" "${allocs_s[x11]}")" \
  "$(ratio "${allocs_s[native]}" "${allocs_s[xclock]}")" "" ""
