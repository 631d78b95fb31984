# The save-file crash test runs a child that saves until it is killed.
add_executable(save_writer_child ${CMAKE_CURRENT_LIST_DIR}/save_writer_child.cpp)
target_link_libraries(save_writer_child PRIVATE fd_core fd_warnings)

# The child has its own main: keep it out of the unit tests, which take every source here.
get_target_property(fd_core_unit_srcs fightdeck_tests SOURCES)
list(REMOVE_ITEM fd_core_unit_srcs ${CMAKE_CURRENT_LIST_DIR}/save_writer_child.cpp)
set_target_properties(fightdeck_tests PROPERTIES SOURCES "${fd_core_unit_srcs}")
add_dependencies(fightdeck_tests save_writer_child)
target_compile_definitions(fightdeck_tests PRIVATE
  FD_SAVE_WRITER_CHILD="$<TARGET_FILE:save_writer_child>")
