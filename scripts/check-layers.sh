#!/usr/bin/env bash
# Checks every #include "..." under src/ against the layers of src/layers.txt:
# a file includes only its own layer and the layers below it that its layer
# uses, and a screen never includes another screen (a folder's registration
# file, named ...Screens, may name its screens). Prints every offender and
# fails when there is one. With --graph it also prints the include graph
# between layers (arrows point down; a cycle would need an arrow up).
set -euo pipefail
cd "$(dirname "$0")/.."

graph=0
[ "${1:-}" = "--graph" ] && graph=1

find src -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
  LC_ALL=C awk -v graph="$graph" '
    function glob_to_regex(glob,   re) {
      re = glob
      gsub(/\./, "\\.", re)
      gsub(/\*/, "[^/]*", re)
      return "^" re "$"
    }
    function layer_of(path,   i, k) {
      for (i = 1; i <= nlayers; i++)
        for (k = 1; k <= npat[i]; k++)
          if (path ~ pat[i, k]) return i
      return 0
    }
    # The screen a screen file belongs to: frmLogin_Actions.cpp -> frmLogin.
    function screen_of(path,   base) {
      base = path
      sub(/.*\//, "", base)
      sub(/\..*$/, "", base)
      sub(/_.*$/, "", base)
      return base
    }
    BEGIN {
      while ((getline line < "src/layers.txt") > 0) {
        if (line !~ /^[a-z]/) continue
        n = split(line, f, /[ \t]+/)
        nlayers++
        name[nlayers] = f[1]
        index_of[f[1]] = nlayers
        allowed[nlayers, nlayers] = 1
        if (f[2] != "-") {
          m = split(f[2], used, ",")
          for (j = 1; j <= m; j++) {
            u = index_of[used[j]]
            # Naming only layers on earlier lines keeps the layers free of cycles.
            if (!u || u >= nlayers) {
              printf "src/layers.txt: %s uses %s, which is not a layer above it in the file\n", f[1], used[j]
              bad++
              continue
            }
            for (k = 1; k <= nlayers; k++) if (allowed[u, k]) allowed[nlayers, k] = 1
          }
        }
        npat[nlayers] = 0
        for (j = 3; j <= n; j++) if (f[j] != "") pat[nlayers, ++npat[nlayers]] = glob_to_regex(f[j])
      }
      if (!nlayers) { print "src/layers.txt: no layers"; exit 1 }
      screens = index_of["screens"]
    }
    {
      file = $0
      rel = substr(file, 5)
      if (rel == "main.cpp") layer[rel] = index_of["program"]
      else layer[rel] = layer_of(rel)
      if (!layer[rel]) { printf "%s: not in any layer of src/layers.txt\n", file; bad++ }
      files[++nfiles] = rel
    }
    END {
      for (i = 1; i <= nfiles; i++) {
        rel = files[i]
        from = layer[rel]
        dir = rel
        if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        lineno = 0
        while ((getline text < ("src/" rel)) > 0) {
          lineno++
          if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
          target = text
          sub(/^[^"]*"/, "", target)
          sub(/".*$/, "", target)
          # Paths are written from src/; a bare name is a neighbour.
          if (target in layer) to = layer[target]
          else if (dir != "" && ((dir "/" target) in layer)) { target = dir "/" target; to = layer[target] }
          else continue
          if (!from || !to) continue
          edges[from, to]++
          if (!allowed[from, to]) {
            printf "src/%s:%d: includes %s: layer %s does not use layer %s\n", rel, lineno, target, name[from], name[to]
            bad++
          } else if (from == screens && to == screens && screen_of(rel) != screen_of(target) &&
                     screen_of(target) ~ /^frm/ && screen_of(rel) !~ /Screens$/) {
            printf "src/%s:%d: includes %s: a screen opens another through core/modScreens.h\n", rel, lineno, target
            bad++
          }
        }
        close("src/" rel)
      }
      if (graph) {
        print "Include graph between layers (lowest first; every arrow points down):"
        for (a = 1; a <= nlayers; a++) {
          line = ""
          for (b = nlayers; b >= 1; b--)
            if (b != a && ((a, b) in edges)) line = line sprintf(" %s(%d)", name[b], edges[a, b])
          printf "  %-11s ->%s\n", name[a], (line == "" ? " (nothing)" : line)
        }
      }
      if (bad) { printf "%d layer violation(s)\n", bad; exit 1 }
      if (graph) print "No upward include, no cycle."
    }'
