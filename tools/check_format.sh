#!/usr/bin/env bash
# Lists the C++ files that clang-format (with the repository's .clang-format)
# would change, and fails when there is any. With --fix it formats them instead.
set -euo pipefail

cd "$(dirname "$0")/.."

mode="${1:-}"
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"

# Our own sources only: product, tests, benchmarks and tools; not the build
# trees, node_modules or the generated artwork.
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' \
    | grep -E '^(plugin|dsp|state|nks|lookandfeel|editor|tests|bench|tools)/')

if [ "$mode" = "--fix" ]; then
    "$CLANG_FORMAT" -i --style=file "${files[@]}"
    exit 0
fi

unformatted=0
for f in "${files[@]}"; do
    if ! "$CLANG_FORMAT" --style=file --dry-run -Werror "$f" > /dev/null 2>&1; then
        echo "$f"
        unformatted=$((unformatted + 1))
    fi
done

if [ "$unformatted" -gt 0 ]; then
    echo "$unformatted file(s) need formatting: tools/check_format.sh --fix" >&2
    exit 1
fi
