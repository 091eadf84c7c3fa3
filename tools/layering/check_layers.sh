#!/usr/bin/env bash
# The layering check: every #include of a file under src/ must go to its own
# layer or to one its rule allows, and Qt's headers only where a rule says
# "qt". Fails naming each include that breaks the rules, each file that
# belongs to no library, each include of a file of no library, and each
# include of a file of the program in angle brackets, which the check would
# otherwise not see.
#
#   check_layers.sh <rules.txt> <layers.map> <src folder>
set -uo pipefail
rules=$1 map=$2 src=$3

declare -A layer_of   # path below src/ -> layer
declare -A allowed    # "from to" patterns
subsystems=" "
while read -r layer path; do
    [ -n "$layer" ] && layer_of[$path]=$layer
done <"$map"

while read -r word rest; do
    case $word in
    subsystems) subsystems=" $rest " ;;
    allow)
        read -r from tos <<<"$rest"
        for to in $tos; do allowed["$from $to"]=1; done
        ;;
    esac
done < <(sed 's/#.*//' "$rules")

is_subsystem() { [[ $subsystems == *" $1 "* ]]; }

# matches PATTERN LAYER: S.<kind> is any subsystem's layer of that kind,
# anything else a shell pattern.
matches() {
    local pattern=$1 layer=$2
    if [[ $pattern == S.* ]]; then
        is_subsystem "${layer%%.*}" && [ "${layer#*.}" = "${pattern#S.}" ]
    else
        [[ $layer == $pattern ]]
    fi
}

may_include() {
    local from=$1 to=$2 key rule_from rule_to
    [ "$from" = "$to" ] && return 0
    for key in "${!allowed[@]}"; do
        rule_from=${key% *} rule_to=${key#* }
        if [ "$rule_from" = "$from" ] ||
            { [[ $rule_from == S.* ]] && matches "$rule_from" "$from"; }; then
            matches "$rule_to" "$to" && return 0
        fi
    done
    return 1
}

failures=0
report() { echo "layering: $*"; failures=$((failures + 1)); }

while IFS= read -r -d '' file; do
    path=${file#"$src"/}
    [[ $path == *.in ]] && continue
    [ -n "${layer_of[$path]:-}" ] || report "$path belongs to no library"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

for path in "${!layer_of[@]}"; do
    from=${layer_of[$path]}
    file=$src/$path
    [ -f "$file" ] || continue # generated in the build folder
    while IFS=: read -r line text; do
        if [[ $text =~ \#include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            to=${layer_of[$target]:-}
            if [ -z "$to" ]; then
                report "$path:$line includes \"$target\", which belongs to no library"
            elif ! may_include "$from" "$to"; then
                report "$path:$line ($from) includes \"$target\" ($to)"
            fi
        elif [[ $text =~ \#include[[:space:]]*\<([^>]+)\> ]]; then
            target=${BASH_REMATCH[1]}
            if [ -n "${layer_of[$target]:-}" ] || [ -f "$src/$target" ]; then
                report "$path:$line includes <$target>, a file of the program: include it with quotes"
            elif [[ $target =~ ^(Q[A-Za-z0-9_/]*|xcb/.*)$ ]]; then
                may_include "$from" qt || report "$path:$line ($from) includes <$target> (qt)"
            fi
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done

if [ "$failures" -gt 0 ]; then
    echo "layering: $failures problem(s); the rules are in $rules"
    exit 1
fi
echo "layering: ${#layer_of[@]} files keep to the rules"
