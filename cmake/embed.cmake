# voral_embed(<output.cpp> <namespace> <file>...): a source defining, in <namespace>, one
# `extern const std::string_view <name>` per file (its name with '.' and '-' as '_'),
# holding the file's bytes. Made when CMake configures and again whenever a file changes,
# so the files stay real files in the tree (readable, lintable) and the library carries
# them without reading anything at run time.
function(voral_embed output namespace)
  set(body "// Made by cmake/embed.cmake from files of the source tree; do not edit.\n")
  string(APPEND body "#include <string_view>\n\nnamespace ${namespace} {\n\n")
  foreach(file ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER ${name} name)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR length "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
    string(APPEND body "namespace {\nconst char ${name}_bytes[] = {\n${bytes}0};\n}  // namespace\n")
    string(APPEND body "extern const std::string_view ${name}{${name}_bytes, ${length}};\n\n")
  endforeach()
  string(APPEND body "}  // namespace ${namespace}\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${body}" @ONLY)
endfunction()
