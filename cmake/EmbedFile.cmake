# vemra_embed_file(<target> <symbol> <input>)
# Compiles the bytes of <input> into <target> as
#   extern const unsigned char <symbol>[];  extern const std::size_t <symbol>_size;
# (declared in the C++ namespace `embedded`). The array is followed by one NUL byte
# that <symbol>_size does not count, so text files can be read as C strings.
function(vemra_embed_file target symbol input)
  get_filename_component(input_abs ${input} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input_abs} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_file_script.cmake
    DEPENDS ${input_abs} ${CMAKE_SOURCE_DIR}/cmake/embed_file_script.cmake
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
