# The layout check of .ci/run, also run with the tests so that nothing unformatted lands.
find_program(FD_CLANG_FORMAT clang-format)
if(FD_CLANG_FORMAT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_test(NAME format COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format)
endif()
