#!/usr/bin/env bash
# Makes the Debian package of a Zenitrix build with CPack, into a temporary directory,
# and checks it: its file name and control fields; every file it holds, under /usr,
# owned by root, with the modes Debian expects, and nothing else; the program stripped;
# the manual page compressed with gzip -9n; the desktop entry, the metainfo and the
# copyright file as the staged install checks them; a Depends that names the Debian
# package of every shared library the program and its window library need, Qt 6's among
# them; and the unpacked program with its window library (check_window_library).
#
# Usage: check_deb.sh BUILD_DIR VERSION APP_ID CPACK
# Exit status 77 (skipped) where dpkg-deb or cpack is missing.
set -euo pipefail

if (($# != 4)); then
    echo "usage: $0 BUILD_DIR VERSION APP_ID CPACK" >&2
    exit 2
fi
build=$1
version=$2
app_id=$3
cpack=$4
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=check_common.sh
source "$here/check_common.sh"

for tool in dpkg-deb "$cpack"; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing"
        exit 77
    fi
done

work=$(mktemp -d)
# cpack installs through the build's install rules, which rewrite its install_manifest.txt.
keep_install_manifest "$build/install_manifest.txt" "$work"

echo "== cpack -G DEB into a temporary directory"
if ! "$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2
    exit 1
fi
arch=$(dpkg --print-architecture)
deb="$work/out/zenitrix_${version}_$arch.deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made no $(basename "$deb"), but: $(cd "$work/out" && ls ./*.deb)" >&2
    exit 1
fi

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
    local name=$1 want=$2 got
    got=$(field "$name")
    [ "$got" = "$want" ] || fail "$name is '$got', not '$want'"
}
expect_field Package zenitrix
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section science
expect_field Priority optional
expect_field Homepage ""
field Maintainer | grep -qxE '[^<>@]+ <[^<>@ ]+@[^<>@ ]+>' ||
    fail "the Maintainer field '$(field Maintainer)' is not 'Name <address>'"
description=$(field Description)
summary=$(head -n1 <<<"$description")
long_lines=$(tail -n +2 <<<"$description" | grep -c '^ [^ .]' || true)
if [ -z "$summary" ] || ((${#summary} > 80)); then
    fail "the short description '$summary' is empty or longer than 80 characters"
fi
((long_lines >= 2)) || fail "the long description has $long_lines lines of text:"$'\n'"$description"

# Every entry owned by root and under /usr; directories rwxr-xr-x, the program
# rwxr-xr-x, every other file rw-r--r--; the files exactly those expected.
listing=$(dpkg-deb -c "$deb")
expected_files=(
    ./usr/bin/zenitrix
    ./usr/lib/zenitrix/zenitrix_gui.so
    "./usr/share/applications/$app_id.desktop"
    ./usr/share/doc/zenitrix/accuracy.md
    ./usr/share/doc/zenitrix/changelog.gz
    ./usr/share/doc/zenitrix/copyright
    ./usr/share/icons/hicolor/48x48/apps/zenitrix.png
    ./usr/share/icons/hicolor/scalable/apps/zenitrix.svg
    ./usr/share/man/man1/zenitrix.1.gz
    "./usr/share/metainfo/$app_id.metainfo.xml"
)
while read -r mode owner _ _ _ path _; do
    [ "$owner" = root/root ] || fail "$path is owned by $owner, not root/root"
    case $mode in
    d*) want=drwxr-xr-x ;;
    *) if [ "$path" = ./usr/bin/zenitrix ]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi ;;
    esac
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
    case $path in
    ./ | ./usr/*) ;;
    *) fail "$path lies outside /usr" ;;
    esac
done <<<"$listing"
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sort)
want_files=$(printf '%s\n' "${expected_files[@]}" | sort)
[ "$files" = "$want_files" ] ||
    fail "the package does not hold exactly the expected files:"$'\n'"$(diff <(echo "$want_files") <(echo "$files"))"

dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"
program="$root/bin/zenitrix"
check_desktop_entry "$root/share/applications/$app_id.desktop"
check_metainfo "$root/share/metainfo/$app_id.metainfo.xml" "$app_id" "$version"
check_copyright "$root/share/doc/zenitrix/copyright"
check_changelog "$root/share/doc/zenitrix/changelog.gz" "$version"
[ -e "$root/share/man/man1/zenitrix.1.gz" ] && check_gzip_9n "$root/share/man/man1/zenitrix.1.gz"

module="$root/lib/zenitrix/zenitrix_gui.so"
if [ -f "$program" ]; then
    for binary in "$program" "$module"; do
        if [ -f "$binary" ] && readelf -S --wide "$binary" | grep -q ' \.symtab '; then
            fail "$(basename "$binary") is not stripped"
        fi
    done
    output=$("$program" --version 2>&1) || fail "the packaged zenitrix --version failed"
    [ "$output" = "zenitrix $version" ] || fail "the packaged zenitrix --version printed '$output'"

    # Depends names, without versions or alternatives' bars: one a line.
    depends=$(field Depends | tr ',|' '\n' | sed 's/(.*//; s/:any//; s/[[:space:]]//g' |
        sed '/^$/d' | sort -u)
    [ -n "$depends" ] || fail "Depends is empty"
    # The Debian package of each shared library the program needs, found through the file
    # the dynamic loader would load (dpkg knows /lib and /usr/lib apart).
    needed=$(objdump -p "$program" "$module" | awk '$1 == "NEEDED" { print $2 }' | sort -u)
    [ -n "$needed" ] || fail "objdump finds no NEEDED library in the program"
    resolved=$(ldd "$program" "$module")
    for soname in $needed; do
        # "libc.so.6 => /lib/.../libc.so.6 (...)", and for the dynamic loader itself
        # "/lib64/ld-linux-x86-64.so.2 (...)".
        path=$(awk -v so="$soname" '
            $1 == so && $2 == "=>" { print $3; exit }
            substr($1, length($1) - length(so)) == "/" so { print $1; exit }' <<<"$resolved")
        if [ -z "$path" ] || [ "$path" = "not" ]; then
            fail "ldd does not find $soname"
            continue
        fi
        owner=""
        for candidate in "$path" "${path#/usr}" "/usr$path"; do
            owner=$(dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | head -n1) && break
        done
        if [ -z "$owner" ]; then
            fail "no Debian package holds $path ($soname)"
            continue
        fi
        package=${owner%%:*}
        grep -qx "$package" <<<"$depends" ||
            fail "Depends does not name $package, which holds $soname:"$'\n'"$(field Depends)"
        echo "$soname: $package"
    done
    for package in libqt6core6 libqt6gui6 libqt6widgets6; do
        grep -qx "$package" <<<"$depends" || fail "Depends does not name the Qt 6 package $package"
    done
    check_window_library "$program" "$work"
fi

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$deb") checked; Depends: $(field Depends)"
