# One recipe for the program's resources with a book: the resource script
# data/booksearch.rc compiled with a book's caption and two blocks, for the
# program, for the dialog tests' fixture book and for the benchmarks'
# synthetic book alike. Needs cmake/HostTools.cmake, included first at the
# top level, for the block checker.
include_guard(GLOBAL)

find_program(BOOKSEARCH_WINDRES i686-w64-mingw32-windres REQUIRED)
if(NOT DEFINED book_checker OR NOT DEFINED book_checker_target)
  message(FATAL_ERROR "BookResources.cmake: include cmake/HostTools.cmake first")
endif()

# book_resources(<name> WORDINDEX <file> CONTENTS <file> CAPTION <file> [PDFPAGES <file>])
# Compiles the script into <name>/<name>_res.o (COFF, linked into a Windows
# program) or <name>/<name>.res (the stand-in's image, see
# platform_embed_resources). The target <name> builds it; <name>_FILE names
# the file. On every build, whatever the files' times say (a block copied in
# with an old time is checked all the same), blockcheck validates the blocks
# and writes copies of the bytes it checked (each file read once) to
# <name>/checked/, rewritten only when their content changes; the script and
# the caption's header take those copies, never the files as given, so the
# resources are rebuilt exactly when a checked block changes, and a folder
# rewritten during the build never gives one book's block beside another's.
# The check also takes the caption file (one line of Windows-1252, not too
# long, not UTF-8) and, where bookindex wrote one beside the word index, the
# digest blocks.sha256 of the files, which they must match, and PDFPAGES,
# the map from printed page to PDF page (pdfpages.txt), where given: checked
# and copied to <name>/checked/pdfpages.txt as the blocks are. The header
# <name>/book_inputs.h with the caption follows its content the same way. Inputs written by the build must come from custom commands of the
# calling directory.
function(book_resources name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORDINDEX;CONTENTS;CAPTION;PDFPAGES" "")
  foreach(input WORDINDEX CONTENTS CAPTION)
    if(NOT arg_${input})
      message(FATAL_ERROR "book_resources(${name}): ${input} is missing")
    endif()
  endforeach()
  set(data ${CMAKE_SOURCE_DIR}/data)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${dir})
  set(checked ${dir}/checked)
  file(MAKE_DIRECTORY ${checked})
  set(wordindex ${checked}/wordindex.bin)
  set(contents ${checked}/contents.bin)
  set(caption ${checked}/caption.txt)

  # The digest bookindex writes beside the word index, checked where it is
  # there. Only inputs the build writes are dependencies: the targets run on
  # every build anyway, and a user's file gone missing is for the check to
  # name, not for the build tool to stop at.
  get_filename_component(digest ${arg_WORDINDEX} DIRECTORY)
  set(digest ${digest}/blocks.sha256)
  set(pdfpages)
  set(copies ${wordindex} ${contents} ${caption})
  if(NOT "${arg_PDFPAGES}" STREQUAL "")
    set(pdfpages --pdfpages ${arg_PDFPAGES})
    list(APPEND copies ${checked}/pdfpages.txt)
  endif()
  set(written)
  foreach(input ${arg_WORDINDEX} ${arg_CONTENTS} ${arg_CAPTION} ${arg_PDFPAGES})
    get_source_file_property(generated ${input} GENERATED)
    if(generated)
      list(APPEND written ${input})
    endif()
  endforeach()
  add_custom_target(${name}_checked ALL
    COMMAND ${book_checker} --wordindex ${arg_WORDINDEX} --contents ${arg_CONTENTS}
            --caption ${arg_CAPTION} ${pdfpages} --digest ${digest} --copy-to ${checked}
    DEPENDS ${written}
    BYPRODUCTS ${copies}
    COMMENT "Checking the blocks of ${name}"
    VERBATIM)
  add_dependencies(${name}_checked ${book_checker_target})

  add_custom_target(${name}_header ALL
    COMMAND ${CMAKE_COMMAND} -DCAPTION=${caption} -DWORDINDEX=${wordindex}
            -DCONTENTS=${contents} -DOUTPUT=${dir}/book_inputs.h -P ${data}/book_header.cmake
    DEPENDS ${written}
    BYPRODUCTS ${dir}/book_inputs.h
    COMMENT "Writing the caption and block paths of ${name} for the resource script"
    VERBATIM)
  # The caption the check read, not the file again: a book folder rewritten
  # in between would give another book's caption.
  add_dependencies(${name}_header ${name}_checked)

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
            ${data}/booksearch.manifest ${dir}/book_inputs.h ${wordindex} ${contents}
    COMMENT "Compiling the resource script with ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  add_dependencies(${name} ${name}_checked ${name}_header)
  set(${name}_FILE ${out} PARENT_SCOPE)
endfunction()
