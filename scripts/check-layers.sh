#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it must not see: the layers link strictly
# downwards, and every layer exports the repository root, so only this check catches an include
# that points up (or sideways) before the link does.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

# What each folder may include besides itself (the transitive closure of its link edges).
declare -A allowed=(
  [platform]=""
  [core]="platform"
  [functions]="core platform"
  [manipulate]="functions core platform"
  [engine]="manipulate functions core platform"
  [reports]="functions core platform"
  [shell]="reports engine manipulate functions core platform"
  [gui]="shell reports engine manipulate functions core platform"
  [checker]="core platform"
  [viewer]="gui shell reports engine manipulate functions core platform"
)
layers="platform core functions manipulate engine reports shell gui checker viewer"

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"; rest="${rest#*:}"
    target="$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' <<<"$rest")"
    [ -n "$target" ] || continue
    [ "$target" = "$layer" ] && continue
    case " $layers " in *" $target "*) ;; *) continue ;; esac
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file: includes $target/ from $layer/: ${rest}"; status=1 ;;
    esac
  done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" || true)
done
if [ $status -eq 0 ]; then echo "layers: every include points down"; fi
exit $status
