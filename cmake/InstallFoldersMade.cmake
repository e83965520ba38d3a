# Run by `cmake --install` (see InstallFolders.cmake).

# Sets out to the folders that installing into `folders` (relative to the
# prefix of this install or absolute) will make: each one missing now, up
# to the first that is there, under DESTDIR where one is given.
function(install_folders_missing folders out)
  set(missing)
  foreach(folder IN LISTS folders)
    if(NOT IS_ABSOLUTE "${folder}")
      set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
    cmake_path(NORMAL_PATH folder)
    set(folder "$ENV{DESTDIR}${folder}")
    string(REGEX REPLACE "/+$" "" folder "${folder}")
    while(NOT folder STREQUAL "" AND NOT EXISTS "${folder}")
      list(APPEND missing "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# Gives the folders of `made` that the install made 0755.
function(install_folders_open made)
  foreach(folder IN LISTS made)
    if(IS_DIRECTORY "${folder}")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
           WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endfunction()
