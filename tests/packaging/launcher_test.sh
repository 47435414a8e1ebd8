#!/bin/sh
# The launcher and its first settings file, laid out as installed: the
# launcher in bin, the settings script where the launcher looks for it, and
# in place of the window program a stand-in that records the folder it runs
# in and its arguments. Each case starts from an empty folder and checks the
# exit status, the message, the settings written and whether the program ran.
# Usage: launcher_test.sh <configured launcher> <default-settings.sh> <path from bin to the settings script>
set -eu
umask 022  # the folders made here are the user's own, writable by nobody else
[ $# -eq 3 ] || { echo "usage: $0 <launcher> <default-settings.sh> <relative path>" >&2; exit 2; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$(dirname "$work/bin/$3")"
cp "$1" "$work/bin/lunarcalc-launch"
cp "$2" "$work/bin/$3"
cat >"$work/bin/lunarcalc" <<'EOF'
#!/bin/sh
{ pwd; printf '%s\n' "$@"; } >"$LAUNCH_TEST_RAN"
EOF
chmod +x "$work/bin/lunarcalc-launch" "$work/bin/$3" "$work/bin/lunarcalc"
launch=$work/bin/lunarcalc-launch

failures=0
crlf=$(printf '\r')
# check NAME STATUS MESSAGE SETTINGS RAN: after a case has run, its exit
# status, a fixed text its standard error must hold ("" for none), the
# bytes of the settings file without the final line feed ("-" for no
# file) and whether the program ran (yes/no). Without a message, standard
# error must stay empty.
check() {
  problem=""
  [ "$status" -eq "$2" ] || problem="$problem; status $status, expected $2"
  if [ -n "$3" ]; then
    grep -qF -- "$3" "$case_dir/err" || problem="$problem; no message \"$3\""
  else
    [ ! -s "$case_dir/err" ] || problem="$problem; a message on standard error"
  fi
  if [ "$4" = "-" ]; then
    [ ! -e "$settings" ] && [ ! -L "$settings" ] || problem="$problem; a settings file was written"
  else
    if [ ! -f "$settings" ]; then
      problem="$problem; no settings file"
    elif [ "$(cat "$settings")" != "$4" ] || [ "$(wc -l <"$settings")" -ne 1 ]; then
      problem="$problem; settings $(cat -A "$settings")"
    fi
  fi
  if [ "$5" = yes ]; then
    [ -f "$case_dir/ran" ] || problem="$problem; the program did not run"
  else
    [ ! -f "$case_dir/ran" ] || problem="$problem; the program ran"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $1$problem" >&2
    sed 's/^/    stderr: /' "$case_dir/err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

# start NAME: a fresh folder with a home and a configuration folder in it.
start() {
  case_dir=$work/$1
  mkdir -p "$case_dir/home" "$case_dir/config" "$case_dir/cwd"
  settings=$case_dir/config/lunarcalc/MARELO.DAT
}

# launch ENV...: runs the launcher from the case's folder with only the
# environment given, and keeps its exit status.
launch() {
  status=0
  (cd "$case_dir/cwd" && env -i PATH="$PATH" LAUNCH_TEST_RAN="$case_dir/ran" "$@" "$launch" --an-argument) \
    >"$case_dir/out" 2>"$case_dir/err" || status=$?
}

start first_start
launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
check "the first start writes the zone and city and runs the program there" 0 "" "8,\"Manila\"$crlf" yes
[ "$(cat "$case_dir/ran" 2>/dev/null)" = "$(printf '%s\n' "$case_dir/config/lunarcalc" --an-argument)" ] ||
  { echo "FAIL the program did not run in the settings folder with the arguments: $(cat "$case_dir/ran")" >&2; failures=$((failures + 1)); }

start existing_file
mkdir -p "$case_dir/config/lunarcalc"
printf '1,"Brussels"\r\n' >"$settings"
launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
check "an existing settings file stays as it is" 0 "" "1,\"Brussels\"$crlf" yes

start dangling_link
mkdir -p "$case_dir/config/lunarcalc"
ln -s "$case_dir/planted" "$settings"
launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
[ ! -e "$case_dir/planted" ] || { echo "FAIL the launcher wrote through a dangling link" >&2; failures=$((failures + 1)); }
rm "$settings"
check "a link of the settings' name to nothing is never written through" 1 "is a symbolic link to nothing" - no

for who in group others; do
  start "${who}_can_write"
  mkdir -p "$case_dir/config/lunarcalc"
  [ "$who" = group ] && chmod g+w "$case_dir/config/lunarcalc" || chmod o+w "$case_dir/config/lunarcalc"
  launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
  check "a settings folder the $who can write is refused" 1 "can be written by others" - no
done

start shared_config
chmod 1777 "$case_dir/config"
launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
check "a configuration folder anyone can write is refused" 1 "can be written by others" - no

start other_owner
mkdir -p "$case_dir/config/lunarcalc"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534 "$case_dir/config/lunarcalc"
  launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
  check "a settings folder another user owns is refused" 1 "belongs to another user" - no
else
  echo "skip a settings folder another user owns (needs root to give one away)"
fi

start relative_xdg
launch HOME="$case_dir/home" XDG_CONFIG_HOME=relative TZ=Asia/Manila
settings=$case_dir/home/.config/lunarcalc/MARELO.DAT
check "a relative XDG_CONFIG_HOME is ignored for ~/.config" 0 "" "8,\"Manila\"$crlf" yes
[ ! -e "$case_dir/cwd/relative" ] || { echo "FAIL a relative XDG_CONFIG_HOME made a folder" >&2; failures=$((failures + 1)); }

start dash_xdg
launch HOME="$case_dir/home" XDG_CONFIG_HOME=-p TZ=Asia/Manila
settings=$case_dir/home/.config/lunarcalc/MARELO.DAT
check "an XDG_CONFIG_HOME starting with a dash is ignored" 0 "" "8,\"Manila\"$crlf" yes

start dash_home
launch HOME=-p TZ=Asia/Manila
check "a HOME starting with a dash gets a message" 1 "is not an absolute path" - no

start no_home
launch TZ=Asia/Manila
check "with neither HOME nor XDG_CONFIG_HOME there is a message" 1 "HOME is not set, nor XDG_CONFIG_HOME" - no

start no_home_but_xdg
launch XDG_CONFIG_HOME="$case_dir/config" TZ=Asia/Manila
check "without HOME an absolute XDG_CONFIG_HOME serves" 0 "" "8,\"Manila\"$crlf" yes

# The zone names that must not reach the place name, and the zones beyond
# the calculator's range.
while IFS='|' read -r name tz text message; do
  start "$name"
  tz=$(printf "$tz")
  launch HOME="$case_dir/home" XDG_CONFIG_HOME="$case_dir/config" TZ="$tz"
  check "TZ $name" 0 "$message" "$text$crlf" yes
done <<'EOF'
newline|Europe/Paris\nX|0,"Greenwich"|
quote|Europe/Pa"ris|0,"Greenwich"|
tab|Europe/Pa\tris|0,"Greenwich"|
colon|:Asia/Manila|8,"Manila"|
path|/usr/share/zoneinfo/Asia/Manila|8,"Manila"|
kathmandu|Asia/Kathmandu|5.75,"Kathmandu"|
etc_minus_12|Etc/GMT+12|-12,"Greenwich"|
pago_pago|Pacific/Pago_Pago|-11,"Pago Pago"|
tonga|Pacific/Tongatapu|0,"Greenwich"|lies outside the zones lunarcalc takes
kiribati|Pacific/Kiritimati|0,"Greenwich"|lies outside the zones lunarcalc takes
EOF

if [ "$failures" -ne 0 ]; then
  echo "launcher_test: $failures cases failed" >&2
  exit 1
fi
echo "launcher_test: every case passed"
