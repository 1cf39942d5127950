# One recipe for the program's resources with a book: the resource script
# data/booksearch.rc compiled with a book's caption and two blocks, for the
# program, for the dialog tests' fixture book and for the benchmarks'
# synthetic book alike. Needs cmake/BookData.cmake, whose block check it uses.
include_guard(GLOBAL)

find_program(BOOKSEARCH_WINDRES i686-w64-mingw32-windres REQUIRED)
if(NOT DEFINED book_checker OR NOT DEFINED book_checker_target)
  message(FATAL_ERROR "BookResources.cmake: include cmake/BookData.cmake first")
endif()

# book_resources(<name> WORDINDEX <file> CONTENTS <file> CAPTION <file>
#                [CHECKED_BY <target>])
# Writes <name>/book.h from the caption and compiles the script into
# <name>/<name>_res.o (COFF, linked into a Windows program) or
# <name>/<name>.res (the stand-in's image, see platform_embed_resources).
# The target <name> builds it; <name>_FILE names the file. The blocks are
# validated by blockcheck before they are compiled in, or by the target
# CHECKED_BY when one already checks them. Inputs written by the build must
# come from custom commands of the calling directory.
function(book_resources name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORDINDEX;CONTENTS;CAPTION;CHECKED_BY" "")
  foreach(input WORDINDEX CONTENTS CAPTION)
    if(NOT arg_${input})
      message(FATAL_ERROR "book_resources(${name}): ${input} is missing")
    endif()
  endforeach()
  set(data ${CMAKE_SOURCE_DIR}/data)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${dir})

  add_custom_command(OUTPUT ${dir}/book.h
    COMMAND ${CMAKE_COMMAND} -DCAPTION=${arg_CAPTION} -DWORDINDEX=${arg_WORDINDEX}
            -DCONTENTS=${arg_CONTENTS} -DOUTPUT=${dir}/book.h -P ${data}/book_header.cmake
    DEPENDS ${arg_CAPTION} ${data}/book_header.cmake
    COMMENT "Writing the caption and block paths of ${name} for the resource script"
    VERBATIM)

  set(checked "")
  if(NOT arg_CHECKED_BY)
    set(checked ${dir}/checked)
    add_custom_command(OUTPUT ${checked}
      COMMAND ${book_checker} --wordindex ${arg_WORDINDEX} --contents ${arg_CONTENTS}
              --stamp ${checked}
      DEPENDS ${arg_WORDINDEX} ${arg_CONTENTS} ${book_checker_target}
      COMMENT "Checking the blocks of ${name}"
      VERBATIM)
  endif()

  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    set(out ${dir}/${name}_res.o)
    set(format coff)
  else()
    set(out ${dir}/${name}.res)
    set(format res)
  endif()
  # Everything the script reads: the resource compiler reports no
  # dependencies of its own.
  add_custom_command(OUTPUT ${out}
    COMMAND ${BOOKSEARCH_WINDRES} -O ${format} -I ${dir} -I ${data} ${data}/booksearch.rc
            -o ${out}
    DEPENDS ${data}/booksearch.rc ${data}/resource.h ${data}/booksearch.ico
            ${data}/booksearch.manifest ${dir}/book.h ${arg_WORDINDEX} ${arg_CONTENTS}
            ${checked}
    COMMENT "Compiling the resource script with ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  if(arg_CHECKED_BY)
    add_dependencies(${name} ${arg_CHECKED_BY})
  endif()
  set(${name}_FILE ${out} PARENT_SCOPE)
endfunction()
