#!/usr/bin/env bash
# Checks that the C/C++ sources follow .clang-format (clang-format 14).
# Usage: scripts/check-format.sh         every tracked C/C++ file
#        scripts/check-format.sh <ref>   only the lines changed since <ref> (commits, staged
#                                        and unstaged edits alike)
# Prints the files or lines that differ and exits 1 when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
patterns=('*.h' '*.hpp' '*.cpp' '*.cc' '*.c')

if [ $# -eq 0 ]; then
    mapfile -d '' files < <(git ls-files -z -- "${patterns[@]}")
    if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
        echo "check-format: the files above differ from .clang-format;" \
            "fix: clang-format -i <file>" >&2
        exit 1
    fi
    echo "check-format: ${#files[@]} files follow .clang-format"
    exit 0
fi

ref=$1
# git clang-format exits 0 whether or not it has changes to suggest: its message says which.
changes=$(git clang-format --binary "$clang_format" --extensions h,hpp,cpp,cc,c --diff "$ref")
case "$changes" in
    "clang-format did not modify any files" | "no modified files to format" | "")
        echo "check-format: the lines changed since $ref follow .clang-format"
        ;;
    *)
        printf '%s\n' "$changes"
        echo "check-format: the lines above differ from .clang-format;" \
            "fix: git clang-format --binary $clang_format $ref" >&2
        exit 1
        ;;
esac
