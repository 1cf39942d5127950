# Writes the header that the resource script includes for the book: the
# caption as an rc string and the paths of the two blocks.
#   cmake -DCAPTION=<file> -DWORDINDEX=<file> -DCONTENTS=<file> -DOUTPUT=<file> -P book_header.cmake
# The caption file holds one line of Windows-1252 text; a trailing line end is
# dropped. Non-ASCII bytes become octal escapes, which the resource compiler
# reads through code page 1252.

# An rc string literal of the bytes given as hex digits, two per byte.
function(rc_string hex out)
  set(text "")
  string(LENGTH "${hex}" n)
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${hex}" ${i} 2 h)
    math(EXPR i "${i} + 2")
    math(EXPR v "0x${h}")
    if(v EQUAL 10 OR v EQUAL 13)
      message(FATAL_ERROR "${CAPTION}: the caption must be one line")
    elseif(v EQUAL 34)  # "
      string(APPEND text "\"\"")
    elseif(v EQUAL 92)  # backslash
      string(APPEND text "\\\\")
    elseif(v LESS 32 OR v GREATER 126)
      math(EXPR d1 "${v} / 64")
      math(EXPR d2 "(${v} / 8) % 8")
      math(EXPR d3 "${v} % 8")
      string(APPEND text "\\${d1}${d2}${d3}")
    else()
      string(ASCII ${v} c)
      string(APPEND text "${c}")
    endif()
  endwhile()
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(rc_path path out)
  string(HEX "${path}" hex)
  rc_string("${hex}" s)
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

if(NOT EXISTS "${CAPTION}")
  message(FATAL_ERROR "${CAPTION}: the caption file is missing")
endif()
# The limits of tools/blocks/blocks.h, counted as blockcheck counts them:
# a file of more than kCaptionFileLimit bytes by its size alone, before it is
# read, so that no length can exhaust CMake; otherwise the bytes before the
# line ends that end it, at most kCaptionLimit.
file(SIZE "${CAPTION}" size)
if(size GREATER 4096)
  message(FATAL_ERROR "${CAPTION}: the caption file has ${size} bytes, more than the 400 a "
                      "window's title bar shows")
endif()
file(READ "${CAPTION}" hex HEX)
# The line ends from the back, two hex digits at a time: a regular
# expression over a long run of them would recurse as deep.
string(LENGTH "${hex}" n)
while(n GREATER 0)
  math(EXPR last "${n} - 2")
  string(SUBSTRING "${hex}" ${last} 2 h)
  if(NOT h STREQUAL "0d" AND NOT h STREQUAL "0a")
    break()
  endif()
  set(n ${last})
endwhile()
string(SUBSTRING "${hex}" 0 ${n} hex)
if(hex STREQUAL "")
  message(FATAL_ERROR "${CAPTION}: the caption is empty")
endif()
math(EXPR bytes "${n} / 2")
if(bytes GREATER 400)
  message(FATAL_ERROR "${CAPTION}: the caption has ${bytes} bytes, more than the 400 a window's "
                      "title bar shows")
endif()
rc_string("${hex}" caption)
rc_path("${WORDINDEX}" wordindex)
rc_path("${CONTENTS}" contents)

set(content "// Generated from ${CAPTION}; do not edit.\n")
string(APPEND content "#define BOOK_CAPTION_TEXT ${caption}\n")
string(APPEND content "#define BOOK_WORDINDEX_FILE ${wordindex}\n")
string(APPEND content "#define BOOK_CONTENTS_FILE ${contents}\n")
# Rewrite only on change, so that the resources are not rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
