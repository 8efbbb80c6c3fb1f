#!/usr/bin/env bash
# Mutation testing of the module's folders (show, frame, password, arrow, examples/tessera by
# default): prints the mutants that every headless test lets pass, and the score. Slow; not part
# of scripts/test.sh. See scripts/mutants.py for how mutants are made and judged.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 "$root/scripts/mutants.py" "$@"
