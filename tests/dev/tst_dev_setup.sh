#!/usr/bin/env bash
# ./dev setup on a machine that lacks some of its packages: the missing ones are installed (not a
# silent exit), nothing is installed when all are there, and a failed install says why.
set -u
dev=$1
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the script in a bare folder (no fonts there), with stand-ins for the package tools.
mkdir -p "$work/tree" "$work/bin"
cp "$dev" "$work/tree/dev"
all=$(sed -n '/^PACKAGES=(/,/^)/p' "$dev" | sed '1d;$d' | tr -s ' \n' '\n' | sed '/^$/d')

cat >"$work/bin/dpkg-query" <<'SH'
#!/usr/bin/env bash
# Like dpkg-query -W: a line per known package, status 1 when one of them is unknown.
declare -A have
while read -r p; do [ -n "$p" ] && have[$p]=1; done <"$FAKE_INSTALLED"
status=0
for p in "$@"; do
  case "$p" in -*) continue ;; esac
  if [ -n "${have[$p]:-}" ]; then echo "$p installed"; else
    echo "dpkg-query: no packages found matching $p" >&2; status=1; fi
done
exit $status
SH
cat >"$work/bin/apt-get" <<'SH'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_APT_LOG"
[ "$1" = update ] && exit 0
[ -n "${FAKE_APT_FAILS:-}" ] && exit 100
for p in "$@"; do case "$p" in -*|install) ;; *) echo "$p" >>"$FAKE_INSTALLED" ;; esac; done
SH
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/npm"
chmod +x "$work/bin/"*

run_setup() { # installed-list → output in $work/out, status in $status
  : >"$work/apt.log"
  printf '%s\n' "$1" >"$work/installed"
  FAKE_INSTALLED="$work/installed" FAKE_APT_LOG="$work/apt.log" PATH="$work/bin:$PATH" \
    bash "$work/tree/dev" setup >"$work/out" 2>&1
  status=$?
}
check() { # description, condition
  if eval "$2"; then echo "PASS: $1"; else echo "FAIL: $1"; sed 's/^/  | /' "$work/out"; fail=1; fi
}

missing=$(sed -n 2p <<<"$all")
run_setup "$(grep -vx -- "$missing" <<<"$all")"
check "a missing package is installed" \
  '[ $status = 0 ] && grep -q "install.* $missing\$" "$work/apt.log" && grep -q "installing 1 Debian packages: $missing" "$work/out"'

run_setup "$all"
check "nothing is installed when every package is there" '[ $status = 0 ] && [ ! -s "$work/apt.log" ]'

FAKE_APT_FAILS=1 run_setup "$(grep -vx -- "$missing" <<<"$all")"
check "a failed install stops with the reason" \
  '[ $status != 0 ] && grep -q "apt-get install failed for: $missing" "$work/out"'

exit $fail
