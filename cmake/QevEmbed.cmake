# qev_embed_files(TARGET PREFIX FILES...): compiles the files into TARGET as
# byte arrays. A generated header PREFIX.h declares, for each file,
#   extern const unsigned char PREFIX_<name>[];
#   extern const unsigned int PREFIX_<name>_size;
# where <name> is the file's name with every character other than a letter
# or digit made an underscore ("app-16.png" -> PREFIX_app_16_png).
# The header's folder joins TARGET's include path.
set(QEV_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(qev_embed_symbol out prefix file)
  get_filename_component(name ${file} NAME)
  string(MAKE_C_IDENTIFIER "${name}" name)
  set(${out} "${prefix}_${name}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # Generation step, run at build time so a changed image rebuilds.
  set(header "// Generated from the embedded files; do not edit.\n#pragma once\n\n")
  set(source "// Generated from the embedded files; do not edit.\n#include \"${QEV_EMBED_PREFIX}.h\"\n\n")
  string(REPLACE "|" ";" files "${QEV_EMBED_FILES}")
  foreach(file IN LISTS files)
    qev_embed_symbol(symbol ${QEV_EMBED_PREFIX} ${file})
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND header "extern const unsigned char ${symbol}[];\nextern const unsigned int ${symbol}_size;\n")
    string(APPEND source "extern const unsigned char ${symbol}[] = {\n    ${bytes}0x00};\n")
    string(APPEND source "extern const unsigned int ${symbol}_size = ${size};\n\n")
  endforeach()
  file(WRITE ${QEV_EMBED_HEADER} "${header}")
  file(WRITE ${QEV_EMBED_SOURCE} "${source}")
  return()
endif()

function(qev_embed_files target prefix)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/embed)
  set(header ${dir}/${prefix}.h)
  set(source ${dir}/${prefix}.cpp)
  set(files)
  foreach(file IN LISTS ARGN)
    get_filename_component(path ${file} ABSOLUTE)
    list(APPEND files ${path})
  endforeach()
  # The list travels to the script as one argument, separated by bars.
  string(REPLACE ";" "|" joined "${files}")
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DQEV_EMBED_PREFIX=${prefix} "-DQEV_EMBED_FILES=${joined}"
            -DQEV_EMBED_HEADER=${header} -DQEV_EMBED_SOURCE=${source} -P ${QEV_EMBED_SCRIPT}
    DEPENDS ${files} ${QEV_EMBED_SCRIPT}
    COMMENT "Embedding ${prefix}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
