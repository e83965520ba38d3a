# For the install tests (cmake -P scripts): installs one component of the
# build tree BUILD_DIR into the scratch DESTDIR SCRATCH, emptied first; under
# the prefix PREFIX where one is given, as `cmake --install --prefix` does.
function(install_component component)
  file(REMOVE_RECURSE "${SCRATCH}")
  set(ENV{DESTDIR} "${SCRATCH}")
  set(prefix)
  if(PREFIX)
    set(prefix --prefix "${PREFIX}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component ${component} ${prefix}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install --component ${component} failed: ${result}")
  endif()
endfunction()
