# The layout check of .ci/run, also run with the tests so that nothing unformatted lands.
find_program(FD_CLANG_FORMAT clang-format)
if(FD_CLANG_FORMAT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_test(NAME format COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/check-format)
endif()

# The data layout itself: a one-line file is laid out as canonical.json shows (duplicates,
# number spellings and text kept), which --check accepts, and --check refuses the one-line file.
find_program(FD_PYTHON3 python3)
if(FD_PYTHON3)
  set(fd_format_dir ${CMAKE_CURRENT_LIST_DIR})
  set(fd_format_copy ${CMAKE_CURRENT_BINARY_DIR}/format-data-test.json)
  add_test(NAME format.data-layout COMMAND sh -c
    "cp '${fd_format_dir}/one-line.json' '${fd_format_copy}' && \
     '${FD_PYTHON3}' '${PROJECT_SOURCE_DIR}/scripts/format-data' '${fd_format_copy}' && \
     cmp '${fd_format_copy}' '${fd_format_dir}/canonical.json' && \
     '${FD_PYTHON3}' '${PROJECT_SOURCE_DIR}/scripts/format-data' --check '${fd_format_dir}/canonical.json' && \
     ! '${FD_PYTHON3}' '${PROJECT_SOURCE_DIR}/scripts/format-data' --check '${fd_format_dir}/one-line.json' 2>/dev/null")
endif()
