# Lays out the plugin package: Quorvel.dll at the root, the shipped documents beside it and the
# localization folder with the language files a user may copy and translate.
file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}" "${DIST_DIR}")
file(COPY "${DLL}" DESTINATION "${STAGE_DIR}")
file(COPY "${DLL}" DESTINATION "${DIST_DIR}")
foreach(doc CHANGELOG.md LICENSE.txt README.md)
  file(COPY "${SOURCE_DIR}/${doc}" DESTINATION "${STAGE_DIR}")
endforeach()
file(GLOB language_files "${SOURCE_DIR}/src/resources/localization/*.xml")
if(language_files)
  file(COPY ${language_files} DESTINATION "${STAGE_DIR}/localization")
endif()
file(REMOVE "${DIST_DIR}/${PACKAGE_NAME}")
file(GLOB_RECURSE staged RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/*")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${DIST_DIR}/${PACKAGE_NAME}" --format=zip ${staged}
  WORKING_DIRECTORY "${STAGE_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not write ${DIST_DIR}/${PACKAGE_NAME}")
endif()
