# Every locale the C library ships is built once (into a folder the build trees share, so the
# sanitizer build reuses it), then the date tests read each of them, and the daily reward is
# played under a few.
string(FIND "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}/build/" fd_in_build_folder)
if(fd_in_build_folder EQUAL 0)
  set(fd_default_locales "${PROJECT_SOURCE_DIR}/build/locales")
else()
  set(fd_default_locales "${CMAKE_BINARY_DIR}/locales")
endif()
set(FD_TEST_LOCALES "${fd_default_locales}" CACHE PATH "Where the tests build the shipped locales")

set(fd_play_locales th_TH ar_SA hi_IN de_DE ja_JP)
add_test(NAME locales.build
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/build_locales.sh ${FD_TEST_LOCALES} ${fd_play_locales})
set_tests_properties(locales.build PROPERTIES FIXTURES_SETUP shipped_locales TIMEOUT 1800)

add_test(NAME locales.dates COMMAND fightdeck_tests --gtest_filter=ShippedLocales.*)
# The sanitizer build's leak check is told of the C library's own leak under LOCPATH.
set(fd_locale_lsan "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
set_tests_properties(locales.dates PROPERTIES FIXTURES_REQUIRED shipped_locales
  ENVIRONMENT "LOCPATH=${FD_TEST_LOCALES};${fd_locale_lsan}" TIMEOUT 600)

foreach(name ${fd_play_locales})
  set(locale ${name}.UTF-8)
  add_test(NAME locales.daily_reward.${locale}
    COMMAND ${CMAKE_COMMAND} -E env FD_EXE=$<TARGET_FILE:fightdeck> LOCPATH=${FD_TEST_LOCALES}
            LC_ALL=${locale} ${fd_locale_lsan}
            sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts/run_script.sh ${CMAKE_CURRENT_LIST_DIR}/daily_reward_region.fds
               ${CMAKE_CURRENT_BINARY_DIR}/scripts/daily_reward.${locale})
  set_tests_properties(locales.daily_reward.${locale} PROPERTIES FIXTURES_REQUIRED shipped_locales)
endforeach()
