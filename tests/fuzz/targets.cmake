# The fuzz targets' code, shared by the fuzzers and by the native tests that replay the committed
# inputs. Each entry is the corpus folder's name and the target's function.
set(QUORVEL_FUZZ_TARGETS
  storage=storageFile session=sessionFile config=configurationFile language=languageDocument
  report=reportEncodings integrity=integrityRepair merge=sessionMerge
  open_merge=openDocumentsMerge places=placesFile tree_edits=treeEdits reopen=reopenWithPlaces
  name_order=nameOrder workspace=workspaceFile folder_reopen=folderReopening file_drop=fileDrop
  name_match=nameMatch)

file(GLOB quorvel_fuzz_target_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/targets/*.cpp")
add_library(quorvel_fuzz_targets STATIC ${quorvel_fuzz_target_sources})
target_include_directories(quorvel_fuzz_targets PUBLIC "${CMAKE_CURRENT_LIST_DIR}/targets"
                           PRIVATE "${CMAKE_SOURCE_DIR}/tests/native")
target_link_libraries(quorvel_fuzz_targets PUBLIC quorvel_core)
