# Sourced by the web build scripts: installs the Debian packages named in TOOLS that are
# missing (through sudo when not root); the caller defines log().

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_tools() {
    local missing=() installed p
    # dpkg-query fails when any of them is unknown: that only means it is missing.
    installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${TOOLS[@]}" 2>/dev/null |
        awk '$NF == "installed" { print $1 }' || true)
    for p in "${TOOLS[@]}"; do
        grep -qx "$p" <<<"$installed" || missing+=("$p")
    done
    [ ${#missing[@]} = 0 ] && return
    log "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2
}
