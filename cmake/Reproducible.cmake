# What makes two builds of one commit byte-identical.
#
# QUORVEL_SOURCE_DATE_EPOCH: the time the build stamps into the DLL's header and the package's
# entries. SOURCE_DATE_EPOCH when the caller sets it (the convention of reproducible builds),
# else the time of the last commit, else 0; never the clock. It is read when CMake configures,
# which scripts/build.sh does on every run.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(QUORVEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(QUORVEL_SOURCE_DATE_EPOCH 0)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(QUORVEL_SOURCE_DATE_EPOCH "${commit_time}")
      # A commit or a checkout writes HEAD's log; configuring again then picks up the new time.
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --git-path logs/HEAD
                      WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      get_filename_component(head_log "${head_log}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
      if(EXISTS "${head_log}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
      endif()
    endif()
  endif()
endif()

# The cross build must not carry the folders it was built in: __FILE__ in headers, debug
# sections before stripping. Paths are written relative to the source and build folders.
if(MINGW)
  set(QUORVEL_PREFIX_MAPS "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=."
                          "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
  add_compile_options(${QUORVEL_PREFIX_MAPS})
endif()
