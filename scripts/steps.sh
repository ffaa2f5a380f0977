# Sourced by scripts/play and scripts/test: one line per phase on the terminal, the phase's
# output in build/logs, shown in full when the phase fails.
logs="$PWD/build/logs"
mkdir -p "$logs"

# Minutes and seconds since $1 (a $SECONDS value).
since() { printf '%dm%02ds' $(((SECONDS - $1) / 60)) $(((SECONDS - $1) % 60)); }

# step NAME LABEL COMMAND...: runs COMMAND with its output in build/logs/NAME.log. A build's
# progress lines are left out of what a failure shows.
step() {
  local name=$1 label=$2 start=$SECONDS
  shift 2
  printf '%s ... ' "$label"
  if "$@" >"$logs/$name.log" 2>&1; then
    echo "done ($(since "$start"))"
    return 0
  fi
  echo "FAILED ($(since "$start")), the output follows (log: build/logs/$name.log)"
  grep -Ev '^\[ *[0-9]+%\] (Building|Linking|Built target)|^(Consolidate|Scanning) ' "$logs/$name.log"
  return 1
}
