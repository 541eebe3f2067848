# bridge_probe: the window shell with the program's context and permission tables, opening
# windows with given labels and addresses, for the bridge's end-to-end tests. Built into
# <build>/tests/e2e/bridge_probe.
add_executable(bridge_probe ${CMAKE_CURRENT_LIST_DIR}/bridge_probe.cpp)
target_link_libraries(bridge_probe PRIVATE vemra_shell vemra_config vemra_permissions vemra_core)
set_target_properties(bridge_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
