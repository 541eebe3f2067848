# Installs the build into a fresh prefix and runs the installed command's sign-in modes (no
# display, no Secret Service): the link in bin/ must find the program's parts.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
execute_process(
  COMMAND env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=${WORK_DIR}/no-bus
          ${prefix}/bin/vemra-orvane --vemra-signin-state
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "shared sign-in: signed out\n")
  message(FATAL_ERROR "installed state mode: status ${status}, out '${out}', err '${err}'")
endif()
execute_process(
  COMMAND env -u DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=${WORK_DIR}/no-bus
          VEMRA_SIGNIN_DIR=${WORK_DIR}/signin ${prefix}/bin/vemra-orvane --vemra-signout
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err STREQUAL "shared sign-in: sign-out failed (no-vault)\n")
  message(FATAL_ERROR "installed sign-out mode: status ${status}, out '${out}', err '${err}'")
endif()
file(GLOB parts ${prefix}/lib*/vemra-orvane/*)
list(LENGTH parts count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected the executable and two parts, found: ${parts}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
