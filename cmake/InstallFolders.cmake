# The folders an install makes are 0755 whatever the installer's umask.
# CMake makes them with mkdir, so under a root's umask 077 they would be
# 0700 and the 0644 files inside them out of reach of every other user's
# menu and icon theme, and of cups-driverd, which runs as lp. Folders that
# were there before keep their mode.
#
#   install_folder(<folder>...)   a folder install rules put files into,
#                                 relative to the prefix or absolute
#   install_folders_begin()       before every install rule
#   install_folders_end()         after every install rule

function(install_folder)
  set_property(GLOBAL APPEND PROPERTY INSTALL_FOLDERS ${ARGN})
endfunction()

# The folders are known only once every rule is declared, the prefix only
# when installing (`cmake --install --prefix`): the first rule reads the
# list install_folders_end writes.
function(install_folders_begin)
  install(CODE "
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/InstallFoldersMade.cmake\")
    include(\"${CMAKE_BINARY_DIR}/install-folders.cmake\")
    install_folders_missing(\"\${install_folders}\" install_folders_made)
  " ALL_COMPONENTS)
endfunction()

function(install_folders_end)
  get_property(folders GLOBAL PROPERTY INSTALL_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/install-folders.cmake"
       CONTENT "set(install_folders [==[${folders}]==])\n" @ONLY)
  install(CODE "install_folders_open(\"\${install_folders_made}\")" ALL_COMPONENTS)
endfunction()
