#!/usr/bin/env bash
# Refuses a bracket put around a name by hand: an identifier is quoted only by
# F_AddBracket / F_AddOwnerBracket (src/basics/modIdentifiers.cpp), which
# double a "]" inside the name. A "[" + name + "]" elsewhere lets a name such
# as  x];DROP TABLE t;--  end the identifier and run as a statement. Looks at
# the C++ files under src/ and tools/ (or under the folder given), comments
# left out; prints every offender and fails when there is one.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

files=$(find src tools -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | LC_ALL=C sort |
  grep -v '^src/basics/modIdentifiers\.cpp$' || true)
[ -z "$files" ] && exit 0

# shellcheck disable=SC2086
perl -0777 -ne '
  my $text = $_;
  # Comments become blanks of the same lines, so that line numbers hold.
  $text =~ s{//[^\n]*}{}g;
  $text =~ s{/\*.*?\*/}{ my $c = $&; $c =~ s/[^\n]//g; $c }gse;
  my $lit = q{(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|QString::fromLatin1|QString::fromUtf8)?\s*\(?\s*};
  my $chr = q{(?:(?:QLatin1Char|QChar)\s*\(\s*u?|u)};
  my @rules = (
    [qr{"\["\s*\)?\s*\+},                      q{"[" + name}],
    [qr{\+\s*$lit"\]"},                       q{name + "]"}],
    [qr{"\]\.\["},                            q{"].["}],
    [qr{"\]\]"},                              q{"]]" (a hand-made escape)}],
    [qr{$chr'"'"'\['"'"'\s*\)?\s*\+},         q{'"'"'['"'"' + name}],
    [qr{\+\s*$chr'"'"'\]'"'"'},               q{name + '"'"']'"'"'}],
  );
  for my $rule (@rules) {
    my ($re, $what) = @$rule;
    while ($text =~ /$re/g) {
      my $line = 1 + (substr($text, 0, $-[0]) =~ tr/\n//);
      print "$ARGV:$line: bracket put around a name by hand ($what); use F_AddBracket or F_AddOwnerBracket\n";
      $bad = 1;
    }
  }
  END { exit($bad ? 1 : 0) }
' $files
