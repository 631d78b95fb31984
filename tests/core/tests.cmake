# The save-file crash test runs a child that saves until it is killed.
fd_test_child(save_writer_child ${CMAKE_CURRENT_LIST_DIR}/save_writer_child.cpp
  FD_SAVE_WRITER_CHILD fd_core)

# The save kill test runs the whole game in a child that dies (or fails a write) at one step.
fd_test_child(save_fault_child ${CMAKE_CURRENT_LIST_DIR}/save_fault_child.cpp
  FD_SAVE_FAULT_CHILD fd_app)
# It loads the front-end module for screenshots, which takes the game's code from it.
set_target_properties(save_fault_child PROPERTIES ENABLE_EXPORTS ON)
