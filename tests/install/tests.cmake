# The installed game: built from a copy of the source tree, installed into a temporary prefix,
# the copy removed, then run from elsewhere; and the Debian package built and its contents
# checked. The sanitizer build skips it (it builds the release preset of its own copy).
if(NOT FD_SANITIZE)
  add_test(NAME install.package
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/install ${PROJECT_VERSION})
  set_tests_properties(install.package PROPERTIES TIMEOUT 600)
endif()

# The app tests compare against the build tree's asset folder.
target_compile_definitions(fightdeck_app_tests PRIVATE
  FD_BUILD_SHARE_DIR="${PROJECT_BINARY_DIR}/share/fightdeck")
