# Writes a C++ source holding the bytes of a compiled resource file as the
# stand-in's program image. Run with -DINPUT=<file.res> -DOUTPUT=<file.cpp>.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n"
  "extern const unsigned char moduleResources[];\n"
  "extern const size_t moduleResourcesSize;\n"
  "alignas(4) const unsigned char moduleResources[] = {\n${bytes}0};\n"
  "const size_t moduleResourcesSize = ${size};\n")
