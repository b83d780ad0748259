#!/usr/bin/env bash
# Makes docs/images/languages-XX.png, one sheet for each of the game's languages: the starter choice, the homeworld, a
# beast card, the store, a battle's end and the options, as a new player sees them in that language. A journey plays
# the first tutorial in each language on the packed content, against the game's own server, and takes the pictures
# with the game's own renderer (see ScreensInEveryLanguageJourneyTest.cpp in tests/journey/); this lays them out. A
# new player's store, battles and options open only as the tutorial goes on, which clicks at fixed points of a window
# cannot follow reliably. Run from the project's root after building journey_tests, with the build folder as the
# argument (build/dev by default) and, if wanted, the languages to make.
#
#     tools/language-sheets.sh build/dev ru de
set -euo pipefail

build=${1:-build/dev}
shift || true
languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(en fr it de es ru pt)
tests=$build/bin/journey_tests
[ -x "$tests" ] || { echo "No $tests: build the target journey_tests first."; exit 1; }
command -v montage >/dev/null || { echo "montage is missing: install imagemagick."; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/images

# Each language's own name, as its sheet's title.
declare -A titles=([en]=English [fr]=Français [it]=Italiano [de]=Deutsch [es]=Español [ru]=Русский [pt]=Português)
labels=("starter choice" "homeworld" "beast card" "store" "battle's end" "options")
screens=(1-starter-choice 2-homeworld 3-beast-card 4-store 5-battle-end 6-options)

# Two languages at a time: a journey is one process that keeps a core busy.
for language in "${languages[@]}"; do
    echo "Playing the tutorial in $language..."
    DRIFTKIN_PICTURES=$work "$tests" --gtest_filter="EveryLanguage/ScreensInLanguage.*/$language" \
        >"$work/$language.log" 2>&1 &
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do sleep 1; done
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done

for language in "${languages[@]}"; do
    if ! grep -q '^\[  PASSED  \] 1 test' "$work/$language.log"; then
        echo "The journey in $language failed:"
        tail -40 "$work/$language.log"
        failed=1
    fi
    args=()
    for index in "${!screens[@]}"; do
        picture=$work/$language-${screens[$index]}.png
        [ -f "$picture" ] || { echo "No picture of the ${labels[$index]} in $language."; failed=1; continue; }
        args+=(-label "${labels[$index]}" "$picture")
    done
    [ ${#args[@]} -gt 0 ] || continue
    montage "${args[@]}" -tile 3x2 -geometry 512x384+6+6 -background '#241a4a' -fill white -font Open-Sans \
        -pointsize 18 -title "${titles[$language]} ($language)" -colors 256 "PNG8:docs/images/languages-$language.png"
    echo "docs/images/languages-$language.png: $(du -k "docs/images/languages-$language.png" | cut -f1) KB"
done
exit "$failed"
