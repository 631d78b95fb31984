# The durable-write crash test runs a child that rewrites files until it is killed.
fd_test_child(durable_writer_child ${CMAKE_CURRENT_LIST_DIR}/durable_writer_child.cpp
  FD_DURABLE_WRITER_CHILD fd_io)
