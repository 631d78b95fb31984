# The save-file crash test runs a child that saves until it is killed.
fd_test_child(save_writer_child ${CMAKE_CURRENT_LIST_DIR}/save_writer_child.cpp
  FD_SAVE_WRITER_CHILD fd_core)
