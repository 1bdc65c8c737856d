# shellcheck shell=bash
# Checks shared by check_install.sh and check_deb.sh: sourced, not run. Each check
# reports through fail() and lets the caller go on, so that one run lists every fault.

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# An install (cmake --install, and cpack through it) rewrites the build's
# install_manifest.txt, which lists what a real install put where and is what
# uninstalling reads. Saves it into WORK_DIR and, on exit, puts it back as it was (or
# removes it if there was none) and removes WORK_DIR.
keep_install_manifest() {
    zx_manifest=$1
    zx_work=$2
    zx_had_manifest=0
    if [ -e "$zx_manifest" ]; then
        cp -p "$zx_manifest" "$zx_work/install_manifest.saved"
        zx_had_manifest=1
    fi
    trap restore_install_manifest EXIT
}
restore_install_manifest() {
    if ((zx_had_manifest)); then
        cp -p "$zx_work/install_manifest.saved" "$zx_manifest"
    else
        rm -f "$zx_manifest"
    fi
    rm -rf "$zx_work"
}

# The desktop entry: accepted by desktop-file-validate without an error, a warning or a
# hint, running zenitrix with the icon zenitrix.
check_desktop_entry() {
    local entry=$1
    [ -e "$entry" ] || return 0
    local output status=0
    output=$(desktop-file-validate "$entry" 2>&1) || status=$?
    if ((status != 0)) || [ -n "$output" ]; then
        fail "desktop-file-validate $entry: exit status $status, output:"
        printf '%s\n' "$output" >&2
    fi
    grep -qx 'Exec=zenitrix' "$entry" || fail "the desktop entry does not run zenitrix"
    grep -qx 'Icon=zenitrix' "$entry" || fail "the desktop entry does not name the icon zenitrix"
}

# The AppStream metainfo: accepted by appstreamcli validate --pedantic, named after its
# ID, launching the desktop entry of the same ID beside it (../applications), providing
# the program, in English and German, and listing the release VERSION.
# The ID's top-level name .invalid is one the validator does not know, so the one note
# that the ID might not be reverse-DNS is expected; any other note fails.
check_metainfo() {
    local metainfo=$1 app_id=$2 version=$3
    [ -e "$metainfo" ] || return 0
    if ! command -v appstreamcli >/dev/null; then
        fail "appstreamcli is missing (Debian package appstream)"
    else
        local output status=0 issues
        output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || status=$?
        local id_pattern=${app_id//./\\.}
        issues=$(grep -E '^[EWIP]: ' <<<"$output" |
            grep -vxE "I: $id_pattern:[0-9]+: cid-maybe-not-rdns $id_pattern" || true)
        if ((status != 0)) || [ -n "$issues" ]; then
            fail "appstreamcli validate --no-net --pedantic $metainfo: exit status $status, output:"
            printf '%s\n' "$output" >&2
        fi
    fi
    local id launchable
    id=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$metainfo")
    [ "$id" = "$app_id" ] || fail "the metainfo's ID is '$id', not $app_id"
    [ "$(basename "$metainfo")" = "$id.metainfo.xml" ] ||
        fail "the metainfo file $(basename "$metainfo") is not named after its ID $id"
    launchable=$(sed -n 's|^ *<launchable type="desktop-id">\(.*\)</launchable>$|\1|p' "$metainfo")
    [ "$launchable" = "$id.desktop" ] ||
        fail "the metainfo launches '$launchable', not the desktop entry of its ID, $id.desktop"
    [ -e "$(dirname "$metainfo")/../applications/$launchable" ] ||
        fail "the desktop entry $launchable that the metainfo launches is not installed"
    grep -q '<binary>zenitrix</binary>' "$metainfo" || fail "the metainfo does not provide zenitrix"
    grep -q '<summary xml:lang="de">' "$metainfo" || fail "the metainfo has no German summary"
    grep -q '<p xml:lang="de">' "$metainfo" || fail "the metainfo has no German description"
    grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" ||
        fail "the metainfo lists no dated release $version"
}

# The copyright file in Debian's machine-readable format.
check_copyright() {
    local file=$1
    [ -e "$file" ] || return 0
    head -n1 "$file" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "$file does not open with the machine-readable Format line"
    grep -qx 'Files: \*' "$file" || fail "$file has no paragraph for every file (Files: *)"
    grep -q '^Copyright: ' "$file" || fail "$file names no copyright holder"
    grep -q '^License: ' "$file" || fail "$file has no License field"
}

# The changelog: compressed with gzip -9n, its latest entry the release VERSION, read by
# dpkg-parsechangelog where dpkg-dev is installed and by its first line elsewhere.
check_changelog() {
    local file=$1 version=$2 latest
    [ -e "$file" ] || return 0
    check_gzip_9n "$file"
    if command -v dpkg-parsechangelog >/dev/null; then
        latest=$(gzip -dc "$file" | dpkg-parsechangelog -l - -S Version 2>&1) || true
    else
        latest=$(gzip -dc "$file" | sed -n '1s/^zenitrix (\([^)]*\)).*/\1/p')
    fi
    [ "$latest" = "$version" ] || fail "the changelog's latest entry is '$latest', not $version"
}

# A file that gzip -9n wrote: intact, maximum compression (XFL 2), and neither a file
# name nor a time stamp in the header, so that it is the same from build to build.
check_gzip_9n() {
    local file=$1
    gzip -t "$file" 2>/dev/null || { fail "$file is not intact gzip data"; return 0; }
    local header
    read -r -a header < <(od -An -tu1 -N10 "$file")
    local flags=${header[3]} mtime=$((header[4] + header[5] + header[6] + header[7]))
    local fname_flag=8 max_compression=2
    if ((flags & fname_flag)); then
        fail "$file has a file name in its gzip header"
    fi
    ((mtime == 0)) || fail "$file has a time stamp in its gzip header"
    ((header[8] == max_compression)) || fail "$file is not compressed with -9 (XFL ${header[8]})"
}

# The installed program with its window library, found beside it: `zenitrix report` maps
# no Qt library, `zenitrix table --plot` draws its chart through the library, and the
# window opens (offscreen) and is still open after a second. WORK_DIR takes the files.
check_window_library() {
    local program=$1 work=$2
    [ -x "$program" ] || return 0
    mkdir -p "$work"
    local output status=0
    output=$(LD_DEBUG=libs LC_ALL=C.UTF-8 "$program" report 2>&1 >/dev/null) || status=$?
    ((status == 0)) || fail "zenitrix report: exit status $status"
    grep -q 'calling init: .*/libc\.so' <<<"$output" || fail "LD_DEBUG=libs showed no library"
    ! grep -q 'libQt6' <<<"$output" || fail "zenitrix report maps a Qt library"

    status=0
    output=$(LC_ALL=C.UTF-8 "$program" table --from '2020-03-20 00:00:00' \
        --to '2020-03-20 06:00:00' --step 10m --plot "$work/chart.png" 2>&1 >/dev/null) ||
        status=$?
    ((status == 0)) || fail "zenitrix table --plot: exit status $status: $output"
    [ "$(head -c 8 "$work/chart.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "zenitrix table --plot wrote no PNG"

    # The window: loaded from the library and running its event loop until timeout ends it.
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    status=0
    output=$(XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        timeout 2 "$program" 2>&1) || status=$?
    ((status == 124)) || fail "the window did not stay open: exit status $status: $output"
}
