#!/usr/bin/env bash
# The quoting check refuses a bracket put around a name by hand, in each of
# the forms it knows, and passes quoting through the one function, a bracket
# in a comment and the project as it stands.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
check="$repo/scripts/check-quoting.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expected exit status, the file's text
  local want=$1 text=$2 got=0
  rm -rf "$work/src" && mkdir -p "$work/src/data"
  printf '%s\n' "$text" >"$work/src/data/planted.cpp"
  "$check" "$work" >"$work/out" 2>&1 || got=$?
  if [ "$got" != "$want" ]; then
    echo "expected $want, got $got for: $text"
    cat "$work/out"
    exit 1
  fi
}

expect 1 'QString f(const QString& n) { return QStringLiteral("[") + n + QStringLiteral("]"); }'
expect 1 'QString f(const QString& n) { return "[" + n; }'
expect 1 'QString f(const QString& n) { return n +
    QLatin1String("]"); }'
expect 1 "QString f(const QString& n) { return QLatin1Char('[') + n; }"
expect 1 "QString f(const QString& n) { return n + QChar(']'); }"
expect 1 "QString f(const QString& n) { return u'[' + n + u']'; }"
expect 1 'QString f(const QString& o, const QString& n) { return o + QStringLiteral("].[") + n; }'
expect 1 'QString f(QString n) { return n.replace(QStringLiteral("]"), QStringLiteral("]]")); }'
expect 0 'QString f(const QString& n) { return F_AddBracket(n); }'
expect 0 '// "[" + name + "]" was how it went wrong'
expect 0 'QString f(const QString& n) { return QStringLiteral("[%1]を削除しました").arg(n); }'

"$check" "$repo"
echo "quoting check: ok"
