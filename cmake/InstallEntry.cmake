# Run by `cmake --install`: writes a desktop entry whose Exec names the
# program by its absolute path under the prefix of this install, so the
# entry starts the program, and menus that hide entries whose program they
# cannot find show it, also when <prefix>/bin is not on the user's PATH
# (`cmake --install build --prefix /opt/...`).
# Set by the caller: entry_source (the entry, its Exec the program's bare
# name), entry_bindir and entry_datadir (the install's folders, relative to
# the prefix or absolute), entry_scratch (a folder of the build tree).

include("${CMAKE_CURRENT_LIST_DIR}/EntryExec.cmake")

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

# Installed as install(FILES) installs a file, 0644 whatever the installer's
# umask (a root's 077 would leave the entry unreadable to every user's
# menu), from a file of its own: installs under other prefixes may run at
# the same time.
string(RANDOM LENGTH 16 entry_scratch_name)
set(entry_scratch_file "${entry_scratch}/${entry_name}.${entry_scratch_name}")
file(WRITE "${entry_scratch_file}" "${entry_text}")
file(INSTALL "${entry_scratch_file}" DESTINATION "${entry_data}/applications" RENAME "${entry_name}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE "${entry_scratch_file}")
