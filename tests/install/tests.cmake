# The installed game: this build installed into a temporary prefix and run from elsewhere, and
# packaged for Debian with the package's contents checked. The sanitizer build skips it.
# (tests/install/reproducible_test.sh, which .ci/run runs, builds copies of the sources twice.)
if(NOT FD_SANITIZE)
  add_test(NAME install.package
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/install ${PROJECT_VERSION})
  set_tests_properties(install.package PROPERTIES TIMEOUT 600)
endif()

# The app tests compare against the build tree's asset folder.
target_compile_definitions(fightdeck_app_tests PRIVATE
  FD_BUILD_SHARE_DIR="${PROJECT_BINARY_DIR}/share/fightdeck")
