# Third-party libraries, as quorvel::json, quorvel::fmt and quorvel::tinyxml2.
#
# Native Linux builds and MSVC builds find the installed packages. The mingw-w64 cross build
# cannot use the Linux binaries: it takes the header-only libraries from the system include
# folder (through a folder of links, so that /usr/include itself never reaches the cross
# compiler) and compiles TinyXML-2 from the source fetched by scripts/setup-debian.sh.

add_library(quorvel_json INTERFACE)
add_library(quorvel::json ALIAS quorvel_json)
add_library(quorvel_fmt INTERFACE)
add_library(quorvel::fmt ALIAS quorvel_fmt)

if(MINGW AND CMAKE_CROSSCOMPILING)
  set(QUORVEL_SYSTEM_INCLUDE_DIR "/usr/include" CACHE PATH "Where the Debian header-only libraries are")
  set(QUORVEL_TINYXML2_SOURCE_DIR "${CMAKE_SOURCE_DIR}/.deps/tinyxml2" CACHE PATH
      "Folder holding tinyxml2.cpp and tinyxml2.h from Debian's source package")
  set(link_dir "${CMAKE_BINARY_DIR}/header-links")
  file(MAKE_DIRECTORY "${link_dir}")
  foreach(lib nlohmann fmt)
    if(NOT EXISTS "${link_dir}/${lib}")
      file(CREATE_LINK "${QUORVEL_SYSTEM_INCLUDE_DIR}/${lib}" "${link_dir}/${lib}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(quorvel_json SYSTEM INTERFACE "${link_dir}")
  target_include_directories(quorvel_fmt SYSTEM INTERFACE "${link_dir}")
  target_compile_definitions(quorvel_fmt INTERFACE FMT_HEADER_ONLY)

  if(NOT EXISTS "${QUORVEL_TINYXML2_SOURCE_DIR}/tinyxml2.cpp")
    message(FATAL_ERROR "TinyXML-2 source not found in ${QUORVEL_TINYXML2_SOURCE_DIR}; run scripts/setup-debian.sh")
  endif()
  add_library(quorvel_tinyxml2 STATIC "${QUORVEL_TINYXML2_SOURCE_DIR}/tinyxml2.cpp")
  target_include_directories(quorvel_tinyxml2 SYSTEM PUBLIC "${QUORVEL_TINYXML2_SOURCE_DIR}")
  add_library(quorvel::tinyxml2 ALIAS quorvel_tinyxml2)
else()
  find_package(nlohmann_json 3.11 REQUIRED)
  find_package(fmt REQUIRED)
  find_package(tinyxml2 REQUIRED)
  target_link_libraries(quorvel_json INTERFACE nlohmann_json::nlohmann_json)
  if(TARGET fmt::fmt-header-only)
    target_link_libraries(quorvel_fmt INTERFACE fmt::fmt-header-only)
  else()
    target_link_libraries(quorvel_fmt INTERFACE fmt::fmt)
  endif()
  add_library(quorvel::tinyxml2 ALIAS tinyxml2::tinyxml2)
endif()

if(QUORVEL_BUILD_TESTS)
  if(MINGW AND CMAKE_CROSSCOMPILING)
    set(QUORVEL_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources")
    set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${QUORVEL_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
