# The Win32 layer, the plugin DLL and its package.
enable_language(RC)

# The one function that needs a structured-exception frame. GCC cannot compile __try/__except,
# so the mingw build compiles this file with clang for the same target and links the object.
set(seh_source "${CMAKE_SOURCE_DIR}/src/host/win32/seh/seh_frame.cpp")
if(MINGW)
  find_program(QUORVEL_CLANGXX NAMES clang++ clang++-14 REQUIRED)
  set(seh_object "${CMAKE_BINARY_DIR}/seh_frame.obj")
  add_custom_command(
    OUTPUT "${seh_object}"
    COMMAND "${QUORVEL_CLANGXX}" --target=x86_64-w64-mingw32 -fms-extensions -O2 -std=c++17
            ${QUORVEL_PREFIX_MAPS} -c "${seh_source}" -o "${seh_object}"
    DEPENDS "${seh_source}"
    COMMENT "Compiling the structured-exception frame with clang"
    VERBATIM)
  set(seh_sources "${seh_object}")
  set_source_files_properties("${seh_object}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
else()
  set(seh_sources "${seh_source}")
endif()

add_library(quorvel_win STATIC ${QUORVEL_WIN32_SOURCES} ${seh_sources})
target_link_libraries(quorvel_win PUBLIC quorvel_core comctl32 comdlg32 uxtheme gdi32 user32 shell32 ole32 version shlwapi)
target_include_directories(quorvel_win PUBLIC "${CMAKE_SOURCE_DIR}/src")

set(QUORVEL_RC "${CMAKE_SOURCE_DIR}/src/resources/quorvel.rc")
configure_file("${CMAKE_SOURCE_DIR}/src/resources/version_info.h.in"
               "${CMAKE_BINARY_DIR}/generated/version_info.h" @ONLY)
set(QUORVEL_RC_INCLUDES "${CMAKE_BINARY_DIR}/generated" "${CMAKE_SOURCE_DIR}/src/resources")
# The resource compiler reports no dependencies; name the files it embeds so that editing one
# rebuilds the resources (every target that compiles quorvel.rc sets this on its own folder).
file(GLOB QUORVEL_RC_DEPENDS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/resources/*.rc"
     "${CMAKE_SOURCE_DIR}/src/resources/localization/*.xml" "${CMAKE_SOURCE_DIR}/src/resources/icons/*")
set_source_files_properties("${QUORVEL_RC}" PROPERTIES OBJECT_DEPENDS "${QUORVEL_RC_DEPENDS}")

add_library(Quorvel SHARED "${CMAKE_SOURCE_DIR}/src/host/win32/dll/exports.cpp" "${QUORVEL_RC}")
target_link_libraries(Quorvel PRIVATE quorvel_win)
target_include_directories(Quorvel PRIVATE ${QUORVEL_RC_INCLUDES})
set_target_properties(Quorvel PROPERTIES PREFIX "" OUTPUT_NAME "Quorvel")
if(MINGW)
  # Static runtime, undecorated exports and nothing beyond the system DLLs.
  # No clock time in the header: the stamp is the source date, written after the link.
  target_link_options(Quorvel PRIVATE -static -static-libgcc -static-libstdc++ -s -Wl,--kill-at
                      "-Wl,--exclude-all-symbols" -Wl,--no-insert-timestamp)
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET Quorvel POST_BUILD
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/cmake/stamp_pe.py" $<TARGET_FILE:Quorvel>
          ${QUORVEL_SOURCE_DATE_EPOCH}
  COMMENT "Stamping Quorvel.dll with the source date ${QUORVEL_SOURCE_DATE_EPOCH}"
  VERBATIM)

# dist/: the DLL, the package laid out as the editor's plugin folder expects, and the entry of
# the editor's plugin list that names the package.
set(QUORVEL_DIST_DIR "${CMAKE_SOURCE_DIR}/dist" CACHE PATH "Where the package is written")
set(QUORVEL_PACKAGE_NAME "Quorvel-${PROJECT_VERSION}-x64.zip")
file(GLOB QUORVEL_PACKAGE_INPUTS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/resources/localization/*.xml")
list(APPEND QUORVEL_PACKAGE_INPUTS "${CMAKE_SOURCE_DIR}/CHANGELOG.md" "${CMAKE_SOURCE_DIR}/LICENSE.txt"
     "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/docs/user-guide.md"
     "${CMAKE_SOURCE_DIR}/src/diagnostics/report_settings.h" "${CMAKE_SOURCE_DIR}/cmake/package.py")
add_custom_command(
  OUTPUT "${QUORVEL_DIST_DIR}/${QUORVEL_PACKAGE_NAME}" "${QUORVEL_DIST_DIR}/plugin-list-entry.json"
         "${QUORVEL_DIST_DIR}/Quorvel.dll"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/cmake/package.py" --dll $<TARGET_FILE:Quorvel>
          --source "${CMAKE_SOURCE_DIR}" --dist "${QUORVEL_DIST_DIR}" --version ${PROJECT_VERSION}
          --epoch ${QUORVEL_SOURCE_DATE_EPOCH}
  DEPENDS Quorvel ${QUORVEL_PACKAGE_INPUTS}
  COMMENT "Writing dist/${QUORVEL_PACKAGE_NAME} and dist/plugin-list-entry.json"
  VERBATIM)
add_custom_target(package ALL DEPENDS "${QUORVEL_DIST_DIR}/${QUORVEL_PACKAGE_NAME}")
