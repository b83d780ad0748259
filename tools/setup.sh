# Shared by ./play, ./check and .ci/run, which run it from the project's root.

# install_packages SECTION...: installs what is missing from those sections of packages.txt.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not a Debian system; make sure that the libraries in packages.txt are installed." >&2
        return
    fi
    local wanted missing sudo=()
    wanted=$(awk -v sections=" $* " '
        /^\[/ { active = index(sections, " " substr($0, 2, length($0) - 2) " "); next }
        active && /^[a-z]/' packages.txt | sort)
    missing=$(comm -23 <(echo "$wanted") \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u))
    [ -n "$missing" ] || return 0

    echo "Installing" $missing
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

# build PRESET [TARGET...]: configures the preset the first time, then builds it.
build() {
    local preset=$1
    shift
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
    cmake --build --preset "$preset" --parallel "$(nproc)" ${1:+--target "$@"}
}
