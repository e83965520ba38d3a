# A program's entry in the desktop's application menu, with its icon.
#
#   install_desktop_entry(ENTRY <file.desktop> ICON <name> DRAW <target> SIZES <side>...
#                         COMPONENT <component> COMMENT <text>)
#   refuse_unnamable_entry_prefix()   (before every other install rule)
#
# Installs the entry into <datadir>/applications, its Exec made the program's
# absolute path under the prefix of that install (InstallEntry.cmake), and
# the icon into the hicolor theme as <name>.png of each size. The desktop's icon theme wants
# PNG files: they are made at build time by running `DRAW <folder> <side>...`,
# a tool that draws the window's own icon into <folder>/<side>x<side>/apps/.
# The tool is a Qt program: it gets a runtime folder in the build tree, as
# Qt wants it (0700), or Qt would make /tmp/runtime-<user> where
# XDG_RUNTIME_DIR is not set and leave it there.

function(install_desktop_entry)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "ENTRY;ICON;DRAW;COMPONENT;COMMENT" "SIZES")
  if(NOT arg_ENTRY OR NOT arg_ICON OR NOT arg_DRAW OR NOT arg_SIZES OR NOT arg_COMPONENT)
    message(FATAL_ERROR "install_desktop_entry: ENTRY, ICON, DRAW, SIZES and COMPONENT are required")
  endif()

  set(runtime_dir ${CMAKE_BINARY_DIR}/icon-runtime)
  file(MAKE_DIRECTORY ${runtime_dir})
  file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

  # The prefix is known only when installing: `cmake --install --prefix`.
  install(CODE "
    set(entry_source \"${arg_ENTRY}\")
    set(entry_bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(entry_datadir \"${CMAKE_INSTALL_DATADIR}\")
    set(entry_scratch \"${CMAKE_CURRENT_BINARY_DIR}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/InstallEntry.cmake\")
  " COMPONENT ${arg_COMPONENT})
  install_folder(${CMAKE_INSTALL_DATADIR}/applications)

  set(icon_dir "${CMAKE_CURRENT_BINARY_DIR}/hicolor")
  set(icon_files)
  foreach(side IN LISTS arg_SIZES)
    list(APPEND icon_files "${icon_dir}/${side}x${side}/apps/${arg_ICON}.png")
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${runtime_dir}
            $<TARGET_FILE:${arg_DRAW}> "${icon_dir}" ${arg_SIZES}
    DEPENDS ${arg_DRAW}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  add_custom_target(${arg_ICON}-icons ALL DEPENDS ${icon_files})
  foreach(side IN LISTS arg_SIZES)
    install(FILES "${icon_dir}/${side}x${side}/apps/${arg_ICON}.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps COMPONENT ${arg_COMPONENT})
    install_folder(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
  endforeach()
endfunction()

# Refuses a prefix under which no entry can name its program: when
# configuring, for the prefix configured, and first thing when installing,
# for the prefix of that install (`cmake --install --prefix` overrides the
# configured one), so that such an install stops before it has put anything
# in place rather than halfway, with the programs installed and no entries.
function(refuse_unnamable_entry_prefix)
  include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EntryExec.cmake)
  entry_install_path("${CMAKE_INSTALL_BINDIR}" bindir)
  entry_exec_refusal("${bindir}" refusal)
  if(refusal)
    message(FATAL_ERROR "${refusal} (CMAKE_INSTALL_PREFIX, CMAKE_INSTALL_BINDIR)")
  endif()
  install(CODE "
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EntryExec.cmake\")
    entry_install_path(\"${CMAKE_INSTALL_BINDIR}\" entry_bin)
    entry_exec_refusal(\"\${entry_bin}\" entry_refusal)
    if(entry_refusal)
      message(FATAL_ERROR \"\${entry_refusal}\")
    endif()
  " ALL_COMPONENTS)
endfunction()
