# Run by `cmake --install`: writes a desktop entry whose Exec names the
# program by its absolute path under the prefix of this install, so the
# entry starts the program, and menus that hide entries whose program they
# cannot find show it, also when <prefix>/bin is not on the user's PATH
# (`cmake --install build --prefix /opt/...`).
# Set by the caller: entry_source (the entry, its Exec the program's bare
# name), entry_bindir and entry_datadir (the install's folders, relative to
# the prefix or absolute).

function(entry_install_path folder out)
  if(IS_ABSOLUTE "${folder}")
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

# A path as one argument of Exec: quoted where it holds a character the
# key's quoting reserves, and then escaped as every string value is.
function(entry_exec_argument path out)
  if(path MATCHES "[\n\r\t%]")
    message(FATAL_ERROR "a desktop entry cannot start a program under ${path}: install to a folder without tabs, line breaks or '%'")
  endif()
  set(argument "${path}")
  if(argument MATCHES "[ \"'\\\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  string(REPLACE "\\" "\\\\" argument "${argument}")
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

entry_install_path("${entry_bindir}" entry_bin)
entry_install_path("${entry_datadir}" entry_data)
get_filename_component(entry_name "${entry_source}" NAME)
# Read whole: the values hold ';', which a CMake list would split at.
file(READ "${entry_source}" entry_text)
string(REGEX MATCH "\nExec=([^ \n]+)" entry_exec_line "${entry_text}")
if(NOT entry_exec_line)
  message(FATAL_ERROR "${entry_source} has no Exec line")
endif()
entry_exec_argument("${entry_bin}/${CMAKE_MATCH_1}" entry_exec)
string(FIND "${entry_text}" "${entry_exec_line}" entry_at)
string(LENGTH "${entry_exec_line}" entry_length)
string(SUBSTRING "${entry_text}" 0 ${entry_at} entry_before)
math(EXPR entry_after_at "${entry_at} + ${entry_length}")
string(SUBSTRING "${entry_text}" ${entry_after_at} -1 entry_after)
set(entry_text "${entry_before}\nExec=${entry_exec}${entry_after}")

set(entry_target "$ENV{DESTDIR}${entry_data}/applications/${entry_name}")
message(STATUS "Installing: ${entry_target}")
file(WRITE "${entry_target}" "${entry_text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry_data}/applications/${entry_name}")
