# Typesets one fixture: cmake -DPDFLATEX=... -DSOURCE=x.tex -DDIR=out -P make_pdf.cmake
# Twice, so that the outline written by the first run gets into the PDF.
get_filename_component(name ${SOURCE} NAME_WE)
foreach(run 1 2)
  execute_process(
    COMMAND ${PDFLATEX} -interaction=nonstopmode -halt-on-error -no-shell-escape
            -output-directory ${DIR} ${SOURCE}
    WORKING_DIRECTORY ${DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pdflatex failed on ${SOURCE} (see ${DIR}/${name}.log):\n${output}")
  endif()
endforeach()
