# For the install tests (cmake -P scripts): installs one component of the
# build tree BUILD_DIR into the scratch DESTDIR SCRATCH, emptied first; under
# the prefix PREFIX where one is given, as `cmake --install --prefix` does,
# and under the umask UMASK where one is given, as an installer's shell sets
# it. Where KEPT is given, that folder below SCRATCH is there before the
# install, 0750, as a folder of the machine's own the install must leave as
# it is. With a variable name as second argument, an install that fails sets
# it to what the install said instead of failing the test.
function(install_component component)
  file(REMOVE_RECURSE "${SCRATCH}")
  if(KEPT)
    file(MAKE_DIRECTORY "${SCRATCH}/${KEPT}")
    file(CHMOD "${SCRATCH}/${KEPT}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE)
  endif()
  set(ENV{DESTDIR} "${SCRATCH}")
  set(prefix)
  if(PREFIX)
    set(prefix --prefix "${PREFIX}")
  endif()
  set(umask)
  if(UMASK)
    set(umask sh -c "umask \"$0\" && exec \"$@\"" "${UMASK}")
  endif()
  execute_process(COMMAND ${umask} "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component ${component} ${prefix}
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(ARGC GREATER 1)
    set(${ARGV1} "" PARENT_SCOPE)
    if(NOT result EQUAL 0)
      set(${ARGV1} "exit ${result}: ${said}" PARENT_SCOPE)
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install --component ${component} failed: ${result}\n${said}")
  endif()
endfunction()
