#!/usr/bin/env bash
# Checks every #include "..." under src/ against the layers of src/layers.txt:
# a file includes only its own layer and the layers below it that its layer
# uses, and a screen never includes another screen (a folder's registration
# file, named ...Screens, may name its screens). Each top folder of src/, and
# each <folder>/screens/, is a unit: no two units include each other. A layer
# that does not use the controls includes no Qt Widgets header. Prints every
# offender and fails when there is one. With --graph it also prints the
# include graph between the folders, each with its layer (arrows point down).
set -euo pipefail
cd "$(dirname "$0")/.."

graph=0
[ "${1:-}" = "--graph" ] && graph=1

# Qt Widgets' class headers, as installed; a fixed list where they are not.
widgets_dir=$(find /usr/include -maxdepth 3 -type d -name QtWidgets -path '*qt6*' 2>/dev/null | head -n 1)
if [ -n "$widgets_dir" ]; then
  widgets=$(ls "$widgets_dir" | grep -E '^Q[A-Z][A-Za-z]*$' | tr '\n' ' ')
else
  widgets="QWidget QApplication QMessageBox QDialog QMainWindow QLabel QLineEdit QPushButton QFileDialog QInputDialog"
fi

find src -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
  LC_ALL=C awk -v graph="$graph" -v widgets="$widgets" '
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
    # The unit a file belongs to: its top folder, or <folder>/screens.
    function unit_of(path,   p) {
      if (path !~ /\//) return "(program)"
      split(path, p, "/")
      return (p[2] == "screens" && path ~ /^[^\/]*\/screens\//) ? p[1] "/screens" : p[1]
    }
    BEGIN {
      nw = split(widgets, wlist, " ")
      for (j = 1; j <= nw; j++) is_widget[wlist[j]] = 1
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
      controls = index_of["controls"]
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
          if (text ~ /^[ \t]*#[ \t]*include[ \t]*</) {
            header = text
            sub(/^[^<]*</, "", header)
            sub(/>.*$/, "", header)
            sub(/^QtWidgets\//, "", header)
            if (from && (header == "QtWidgets" || (header in is_widget)) && !allowed[from, controls]) {
              printf "src/%s:%d: includes <%s>: layer %s is below the controls and opens no window\n", rel, lineno, header, name[from]
              bad++
            }
            continue
          }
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
          ua = unit_of(rel); ub = unit_of(target)
          if (ua != ub) {
            if (!((ua, ub) in uedges)) { units[ua] = 1; units[ub] = 1; unit_layer[ua] = from; unit_layer[ub] = to }
            uedges[ua, ub]++
          }
          if (!allowed[from, to]) {
            printf "src/%s:%d: includes %s: layer %s does not use layer %s\n", rel, lineno, target, name[from], name[to]
            bad++
          } else if (from == screens && to == screens && screen_of(rel) != screen_of(target) &&
                     screen_of(target) ~ /^frm/ && screen_of(rel) !~ /Screens$/) {
            printf "src/%s:%d: includes %s: a screen opens another through services/modScreens.h\n", rel, lineno, target
            bad++
          }
        }
        close("src/" rel)
      }
      for (k in uedges) {
        split(k, pair, SUBSEP)
        if (pair[1] < pair[2] && ((pair[2], pair[1]) in uedges)) {
          printf "src/%s and src/%s include each other\n", pair[1], pair[2]
          bad++
        }
      }
      if (graph) {
        print "Include graph between folders, each with its layer (lowest first; every arrow points down):"
        for (a = 1; a <= nlayers; a++) {
          nu = 0
          for (u in units) if (unit_layer[u] == a) ulist[++nu] = u
          # Folders with no include between units still show their layer.
          for (i = 1; i <= nfiles; i++) {
            u = unit_of(files[i])
            if (layer[files[i]] == a && !(u in units)) { units[u] = 1; unit_layer[u] = a; ulist[++nu] = u }
          }
          for (i = 2; i <= nu; i++) for (j = i; j > 1 && ulist[j - 1] > ulist[j]; j--) { t = ulist[j]; ulist[j] = ulist[j - 1]; ulist[j - 1] = t }
          for (i = 1; i <= nu; i++) {
            u = ulist[i]
            line = ""
            for (b = nlayers; b >= 1; b--)
              for (v in units) if (unit_layer[v] == b && ((u, v) in uedges)) line = line sprintf(" %s(%d)", v, uedges[u, v])
            printf "  %-20s %-11s ->%s\n", u, "[" name[a] "]", (line == "" ? " (nothing)" : line)
          }
        }
      }
      if (bad) { printf "%d layer violation(s)\n", bad; exit 1 }
      if (graph) print "No upward include, no cycle, no two folders that include each other."
    }'
