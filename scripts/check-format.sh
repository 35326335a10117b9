#!/bin/sh
# Fails when a C++ file of the project differs from what the committed
# .clang-format makes of it; lists the files to run clang-format -i on.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
unformatted=""
for f in $files; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        unformatted="$unformatted $f"
    fi
done
if [ -n "$unformatted" ]; then
    echo "Not formatted by .clang-format (run clang-format -i on them):" >&2
    for f in $unformatted; do echo "  $f" >&2; done
    exit 1
fi
echo "formatting: all $(echo "$files" | wc -l) files match .clang-format"
