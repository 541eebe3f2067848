# vemra_update_public_key(<target> <STATIC|OBJECT> <hex>): a library that defines
# orvane::update_public_key_hex() as <hex> (64 hex digits, or empty for no key).
# vemra_core links the build's key as a static library; a program that adds an OBJECT key
# library to its own sources gets that key instead (the archive member is then not needed).
function(vemra_update_public_key target type hex)
  set(UPDATE_PUBLIC_KEY_HEX ${hex})
  set(source ${CMAKE_BINARY_DIR}/generated/${target}.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/update_public_key.cpp.in ${source} @ONLY)
  add_library(${target} ${type} ${source})
endfunction()
