# The frame recorder's allocation test counts allocations with an operator new of its own
# (bench/support/AllocationCounter.h), so it is a program of its own rather than part of
# fightdeck_app_tests.
if(TARGET fightdeck_app_tests)
  set(fd_recorder_alloc_src ${CMAKE_CURRENT_LIST_DIR}/FrameRecorderAllocationTest.cpp)
  get_target_property(fd_app_test_srcs fightdeck_app_tests SOURCES)
  list(REMOVE_ITEM fd_app_test_srcs ${fd_recorder_alloc_src})
  set_target_properties(fightdeck_app_tests PROPERTIES SOURCES "${fd_app_test_srcs}")
  add_executable(fightdeck_recorder_alloc_tests ${fd_recorder_alloc_src})
  target_include_directories(fightdeck_recorder_alloc_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests
    ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(fightdeck_recorder_alloc_tests PRIVATE fd_app fd_frontend GTest::gtest
    GTest::gtest_main fd_warnings)
  gtest_discover_tests(fightdeck_recorder_alloc_tests DISCOVERY_TIMEOUT 120)
endif()

# The front-end module uses the executable's C++ runtime, never a second one (see the script).
if(TARGET fightdeck_frontend)
  add_test(NAME app.runtime_boundary
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/runtime_boundary.sh $<TARGET_FILE:fightdeck>
            $<TARGET_FILE:fightdeck_frontend> ${CMAKE_CURRENT_BINARY_DIR}/runtime_boundary)
endif()
