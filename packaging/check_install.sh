#!/usr/bin/env bash
# Installs a Zenitrix build into a temporary DESTDIR, once for each prefix given, and
# checks the staged files: each one in its place under the prefix and nothing outside
# it, the icon 48 by 48 pixels, the desktop entry accepted by desktop-file-validate
# without a hint, the AppStream metainfo accepted by appstreamcli and agreeing with the
# desktop entry, the compressed manual page rendered by man and groff without a warning,
# the staged program answering --version and --help with one short screen and exit
# status 0, and its window library found beside it (check_window_library).
#
# Usage: check_install.sh BUILD_DIR VERSION APP_ID PREFIX...
#
# `cmake --install` rewrites the build's install_manifest.txt, which lists what a real
# install put where (and is what uninstalling reads); it is put back as it was.
set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 BUILD_DIR VERSION APP_ID PREFIX..." >&2
    exit 2
fi
build=$1
version=$2
app_id=$3
shift 3
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=check_common.sh
source "$here/check_common.sh"

# One screen of a terminal.
readonly screen_lines=24
readonly screen_columns=80
readonly icon_pixels=48

stage=$(mktemp -d)
manifest="$build/install_manifest.txt"
keep_install_manifest "$manifest" "$stage"

# Width and height of a PNG, from its IHDR chunk: "W H".
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

# Fails unless the command printed nothing on either stream and exited 0.
expect_silent() {
    local what=$1
    shift
    local output status=0
    output=$("$@" 2>&1) || status=$?
    if ((status != 0)) || [ -n "$output" ]; then
        fail "$what: exit status $status, output:"
        printf '%s\n' "$output" >&2
    fi
}

# Fails unless the text fits one screen.
expect_one_screen() {
    local what=$1 text=$2
    local lines widest
    lines=$(printf '%s\n' "$text" | wc -l)
    widest=$(printf '%s\n' "$text" | LC_ALL=C.UTF-8 wc -L)
    if ((lines > screen_lines || widest > screen_columns)); then
        fail "$what: $lines lines, widest $widest columns; one screen is $screen_lines x $screen_columns"
    fi
}

index=0
for prefix in "$@"; do
    index=$((index + 1))
    destdir="$stage/root$index"
    echo "== install with --prefix $prefix into a DESTDIR"
    if ! DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" >"$stage/install.log" 2>&1; then
        cat "$stage/install.log" >&2
        fail "cmake --install --prefix $prefix"
        continue
    fi
    root="$destdir$prefix"

    expected=(
        bin/zenitrix
        lib/zenitrix/zenitrix_gui.so
        "share/applications/$app_id.desktop"
        "share/metainfo/$app_id.metainfo.xml"
        share/icons/hicolor/scalable/apps/zenitrix.svg
        share/icons/hicolor/48x48/apps/zenitrix.png
        share/man/man1/zenitrix.1.gz
        share/doc/zenitrix/copyright
        share/doc/zenitrix/changelog.gz
        share/doc/zenitrix/accuracy.md
    )
    for file in "${expected[@]}"; do
        [ -s "$root/$file" ] || fail "$prefix/$file is missing or empty"
    done
    [ -x "$root/bin/zenitrix" ] || fail "$prefix/bin/zenitrix is not executable"

    outside=$(find "$destdir" \( -type f -o -type l \) ! -path "$root/*")
    [ -z "$outside" ] || fail "installed outside the prefix $prefix: $outside"

    # Uninstalling removes what install_manifest.txt lists (without the DESTDIR), so it
    # must list every installed file.
    staged=$(find "$destdir" \( -type f -o -type l \) -printf '/%P\n' | sort)
    listed=$(sort "$manifest")
    [ "$staged" = "$listed" ] ||
        fail "install_manifest.txt does not list what was installed:" \
            "$(diff <(echo "$listed") <(echo "$staged"))"

    check_desktop_entry "$root/share/applications/$app_id.desktop"
    check_metainfo "$root/share/metainfo/$app_id.metainfo.xml" "$app_id" "$version"
    check_copyright "$root/share/doc/zenitrix/copyright"
    check_changelog "$root/share/doc/zenitrix/changelog.gz" "$version"

    icon="$root/share/icons/hicolor/48x48/apps/zenitrix.png"
    if [ -e "$icon" ]; then
        size=$(png_size "$icon")
        [ "$size" = "$icon_pixels $icon_pixels" ] ||
            fail "the 48x48 icon measures $size pixels"
    fi
    svg="$root/share/icons/hicolor/scalable/apps/zenitrix.svg"
    if [ -e "$svg" ]; then
        grep -q '<svg' "$svg" || fail "the scalable icon is not an SVG"
    fi

    page="$root/share/man/man1/zenitrix.1.gz"
    if [ -e "$page" ]; then
        check_gzip_9n "$page"
        # shellcheck disable=SC2016 # $1 is the inner shell's argument
        expect_silent "groff -ww" bash -c 'set -o pipefail; gzip -dc "$1" | groff -ww -z -man -Tutf8' - "$page"
        status=0
        rendered=$(LC_ALL=C.UTF-8 MANWIDTH=$screen_columns MAN_DISABLE_SECCOMP=1 \
            man --warnings=w -l "$page" 2>"$stage/man.err") || status=$?
        if ((status != 0)) || [ -s "$stage/man.err" ]; then
            fail "man --warnings=w -l: exit status $status"
            cat "$stage/man.err" >&2
        fi
        grep -q "Zenitrix $version" <<<"$rendered" ||
            fail "the manual page does not show the version $version"
        for section in NAME SYNOPSIS DESCRIPTION COMMANDS 'EXIT STATUS' ENVIRONMENT \
            EXAMPLES NOTES; do
            grep -qx "$section" <<<"$rendered" || fail "the manual page has no section $section"
        done
    fi

    program="$root/bin/zenitrix"
    if [ -x "$program" ]; then
        status=0
        output=$("$program" --version 2>&1) || status=$?
        [ "$status" = 0 ] || fail "zenitrix --version: exit status $status"
        [ "$output" = "zenitrix $version" ] || fail "zenitrix --version printed '$output'"
        status=0
        output=$("$program" --help 2>&1) || status=$?
        [ "$status" = 0 ] || fail "zenitrix --help: exit status $status"
        grep -q '^Usage: zenitrix' <<<"$output" || fail "zenitrix --help printed no usage"
        expect_one_screen "zenitrix --help" "$output"
        check_window_library "$program" "$stage/run$index"
    fi
done

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "staged install checked under: $*"
