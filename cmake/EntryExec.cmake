# How a desktop entry's Exec names a program by its path, shared by the
# check that refuses an install the entries cannot name (when configuring,
# and first thing when installing) and by the install of the entries.

# A folder of the install (relative to the prefix or absolute) as an
# absolute path under the prefix in force: when installing, that is
# `--prefix` where one is given.
function(entry_install_path folder out)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

# Sets out to why no Exec can name a program under path, or to "" where one
# can. Exec is a string value, which holds no control character (a tab, a
# line break); every other character is either itself or quoted.
function(entry_exec_refusal path out)
  string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 127 controls)
  if(path MATCHES "[${controls}]")
    set(${out} "a desktop entry cannot start a program under ${path}: it holds a tab, a line break or another control character; install to a folder without one" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# A path as one argument of Exec: quoted where it holds a character the
# key's quoting reserves, then escaped as every string value is, and each
# "%" doubled, as the key's field codes want a literal one written.
function(entry_exec_argument path out)
  entry_exec_refusal("${path}" refusal)
  if(refusal)
    message(FATAL_ERROR "${refusal}")
  endif()
  set(argument "${path}")
  if(argument MATCHES "[ \"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "%" "%%" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()
