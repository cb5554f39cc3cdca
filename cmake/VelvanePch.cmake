# Precompiled headers. Parsing Qt's, GoogleTest's and the standard library's
# headers is most of what a file of ours costs to compile, so each group of
# targets that is built against the same Qt modules parses them once: the
# first target of a group precompiles the headers, the others reuse its
# result. (A precompiled header is only valid where the Qt module macros it
# saw are the same, and the compiler refuses it otherwise, which -Werror makes
# a build failure rather than a silent slow build.)
option(VELVANE_PCH "Precompile the Qt, GoogleTest and standard headers most files include" ON)

set(VELVANE_PCH_CORE
  <QByteArray> <QDateTime> <QDir> <QFileInfo> <QList> <QRegularExpression> <QString> <QStringList>
  <QVariant> <algorithm> <array> <functional> <memory> <optional> <string> <vector>)
set(VELVANE_PCH_WIDGETS ${VELVANE_PCH_CORE}
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QListWidget> <QMainWindow>
  <QPlainTextEdit> <QPointer> <QPushButton> <QWidget>)
set(VELVANE_PCH_TEST <gtest/gtest.h> <QtTest> <QFile> <QTemporaryDir>)

# velvane_pch(<target> <group> <header>...): <target> uses the precompiled
# headers of <group>, precompiling <header>... when it is the group's first.
function(velvane_pch target group)
  if(NOT VELVANE_PCH)
    return()
  endif()
  get_property(donor GLOBAL PROPERTY VELVANE_PCH_DONOR_${group})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY VELVANE_PCH_DONOR_${group} ${target})
  endif()
endfunction()
