# The card collection screen played through the game with a wallet to spend.
add_test(NAME script.card_collection
  COMMAND ${CMAKE_COMMAND} -E env FD_EXE=$<TARGET_FILE:fightdeck>
          sh ${CMAKE_CURRENT_LIST_DIR}/card_collection.sh ${CMAKE_CURRENT_BINARY_DIR}/scripts/card_collection)
