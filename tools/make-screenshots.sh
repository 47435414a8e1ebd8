#!/bin/sh
# Regenerates the README's screenshots: every docs/screens/*.keys script is
# played by the headless runner at a fixed clock in a scratch directory with
# its own settings file, and its shots are copied next to the script.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target lunarcalc-headless -j"$(nproc)"
runner="$root/build/apps/lunarcalc-headless"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for script in "$root"/docs/screens/*.keys; do
  name=$(basename "$script" .keys)
  mkdir -p "$scratch/$name"
  printf '%s\r\n' '-4,"New York"' > "$scratch/$name/MARELO.DAT"
  (cd "$scratch/$name" && "$runner" --clock "12-22-2026 21:30:00" --keys "$script" \
      --png "$scratch/$name/final.png" --text "$scratch/$name/final.txt")
  for shot in "$scratch/$name"/*.png; do
    [ "$(basename "$shot")" = final.png ] && continue
    cp "$shot" "$root/docs/screens/"
  done
done
echo "Screenshots written to docs/screens/"
