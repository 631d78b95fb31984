# Save-file fidelity against the reference peer: a small C# program that writes and reads the
# save records with the runtime's own BinaryFormatter (peer/Peer.cs, driven by peer/fidelity.py).
# Needs mcs, mono and python3. Without them the checks are left out, unless FD_REQUIRE_PEER
# (a CMake option or an environment variable) says they must run: then a test fails and says why.

find_program(FD_MCS mcs)
find_program(FD_MONO mono)
find_package(Python3 COMPONENTS Interpreter QUIET)
option(FD_REQUIRE_PEER "Fail the tests when the save-file peer (mcs, mono, python3) is missing" OFF)

set(fd_peer_dir ${CMAKE_CURRENT_BINARY_DIR}/nrbf-peer)
set(fd_peer_driver ${CMAKE_CURRENT_SOURCE_DIR}/platform/nrbf/peer/fidelity.py)

if(NOT FD_MCS OR NOT FD_MONO OR NOT Python3_Interpreter_FOUND)
  set(fd_peer_missing "the save-file peer needs mcs, mono and python3 (Debian: mono-mcs mono-runtime python3)")
  if(FD_REQUIRE_PEER OR "$ENV{FD_REQUIRE_PEER}")
    add_test(NAME nrbf.peer.missing COMMAND ${CMAKE_COMMAND} -E echo "missing: ${fd_peer_missing}")
    set_tests_properties(nrbf.peer.missing PROPERTIES WILL_FAIL ON)
  else()
    message(STATUS "Skipping the save-file peer checks: ${fd_peer_missing}")
  endif()
  return()
endif()

set(fd_peer_cmd ${Python3_EXECUTABLE} ${fd_peer_driver} --mcs ${FD_MCS} --mono ${FD_MONO})

add_test(NAME nrbf.peer.build COMMAND ${fd_peer_cmd} --work ${fd_peer_dir} build)
set_tests_properties(nrbf.peer.build PROPERTIES FIXTURES_SETUP nrbf_peer)

# The peer against itself and, when the folder is there, against the reference files.
add_test(NAME nrbf.peer.self
  COMMAND ${fd_peer_cmd} --work ${fd_peer_dir} --reference ${PROJECT_SOURCE_DIR}/tests/data/nrbf self)
set_tests_properties(nrbf.peer.self PROPERTIES FIXTURES_REQUIRED nrbf_peer)

foreach(group writer reader show-write game-to-peer)
  add_test(NAME nrbf.peer.${group}
    COMMAND ${fd_peer_cmd} --work ${fd_peer_dir} --fightdeck $<TARGET_FILE:fightdeck> ${group})
  set_tests_properties(nrbf.peer.${group} PROPERTIES FIXTURES_REQUIRED nrbf_peer)
endforeach()
