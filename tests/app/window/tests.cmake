# The game in a real window on a virtual X server, driven by real X events. Skipped when the
# X tools are missing, unless FD_REQUIRE_X=1 is set.
add_test(NAME app.window
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:fightdeck>
          ${CMAKE_CURRENT_BINARY_DIR}/window)
set_tests_properties(app.window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
