# The durable-write crash test runs a child that rewrites files until it is killed.
add_executable(durable_writer_child ${CMAKE_CURRENT_LIST_DIR}/durable_writer_child.cpp)
target_link_libraries(durable_writer_child PRIVATE fd_io fd_warnings)

# The child has its own main: keep it out of the unit tests, which take every source here.
get_target_property(fd_io_unit_srcs fightdeck_tests SOURCES)
list(REMOVE_ITEM fd_io_unit_srcs ${CMAKE_CURRENT_LIST_DIR}/durable_writer_child.cpp)
set_target_properties(fightdeck_tests PROPERTIES SOURCES "${fd_io_unit_srcs}")
add_dependencies(fightdeck_tests durable_writer_child)
target_compile_definitions(fightdeck_tests PRIVATE
  FD_DURABLE_WRITER_CHILD="$<TARGET_FILE:durable_writer_child>")
