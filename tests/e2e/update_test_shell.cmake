# vemra-orvane-update-test: the shell with the public half of the committed TEST key
# update-test-key.TEST-ONLY.pem compiled in, for the installer update e2e test. Only this test
# program carries it; vemra-orvane takes its key from VEMRA_UPDATE_PUBLIC_KEY. Built into
# <build>/tests/e2e/: the executable and, beside it, the window side it loads
# (libvemra-orvane-shell.so) with the test key.
file(READ ${CMAKE_CURRENT_LIST_DIR}/update-test-key.TEST-ONLY.pub.hex test_key_hex)
string(STRIP "${test_key_hex}" test_key_hex)
vemra_update_public_key(vemra_update_test_public_key OBJECT "${test_key_hex}")
# The key's object file comes first, so vemra_core's own key library is not linked in.
vemra_program_part(vemra_orvane_update_test_shell vemra-orvane-shell
                   "$<TARGET_OBJECTS:vemra_update_test_public_key>;${CMAKE_SOURCE_DIR}/src/main/shell_main.cpp"
                   vemra_core)
set_target_properties(vemra_orvane_update_test_shell PROPERTIES
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
add_executable(vemra-orvane-update-test ${CMAKE_SOURCE_DIR}/src/main/main.cpp)
target_link_libraries(vemra-orvane-update-test PRIVATE
                      vemra_mode_scan vemra_signin_modes ${CMAKE_DL_LIBS})
add_dependencies(vemra-orvane-update-test vemra_orvane_update_test_shell)
set_target_properties(vemra-orvane-update-test PROPERTIES
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
