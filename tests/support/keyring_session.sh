#!/usr/bin/env bash
# Runs a program as it would run on a person's desktop: in a private D-Bus session with an unlocked
# gnome-keyring of its own, HOME, the XDG folders and XDG_RUNTIME_DIR in a fresh folder that is
# removed afterwards. The program's exit status is this script's.
#
#     tests/support/keyring_session.sh PROGRAM [ARGUMENT...]
#
# A missing tool or a keyring that does not start ends it with status 2 and a line saying why: a
# suite must never pass without the keyring it was meant to run against (./dev setup installs them).
set -euo pipefail

if (($# == 0)); then
  echo "usage: keyring_session.sh PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
for tool in dbus-run-session gnome-keyring-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "keyring_session: $tool is missing (./dev setup installs it)" >&2
    exit 2
  fi
done

dir=$(mktemp -d -t vask-keyring.XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/.local/share" "$dir/.config" "$dir/.cache" "$dir/runtime" "$dir/tmp"
chmod 700 "$dir/runtime" # the runtime folder must be the user's alone
export HOME="$dir" XDG_DATA_HOME="$dir/.local/share" XDG_CONFIG_HOME="$dir/.config" \
  XDG_CACHE_HOME="$dir/.cache" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/tmp"
# Nothing of the machine's own desktop: its bus, its keyring, its display.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
export VASK_KEYRING_SESSION="$dir"

# Inside the session: the keyring, created and unlocked with a password of this run, then the
# program. gnome-keyring-daemon --daemonize returns once it serves the bus, and ends with the bus.
inside='
  if ! printf %s "$VASK_KEYRING_PASSWORD" |
      gnome-keyring-daemon --replace --daemonize --unlock --components=secrets \
        >"$HOME/keyring.log" 2>&1; then
    echo "keyring_session: gnome-keyring-daemon did not start:" >&2
    cat "$HOME/keyring.log" >&2
    exit 2
  fi
  unset VASK_KEYRING_PASSWORD
  "$@"
'
status=0
VASK_KEYRING_PASSWORD="vask-$RANDOM$RANDOM" dbus-run-session -- bash -c "$inside" keyring_session "$@" \
  || status=$?
exit "$status"
