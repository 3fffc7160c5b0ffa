# Sourced by the command-line tests: every LAS file a run writes must pass the project's checker
# without an "Error:" line.
#   las_errors <checker> <file> <scratch folder>: prints the "Error:" lines of the file's check
#   (or why it could not be checked) and fails when there are any.
las_errors() {
  local checker="$1" file="$2" scratch="$3"
  local result="$scratch/new-file-check.txt"
  rm -f "$result"
  "$checker" "$file" "$result" /W >/dev/null 2>&1
  if [ ! -s "$result" ]; then
    echo "the checker wrote no result for $file"
    return 1
  fi
  if grep -q '^Error:' "$result"; then
    grep '^Error:' "$result"
    return 1
  fi
  return 0
}
