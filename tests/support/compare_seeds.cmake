# cmake -DTOOL=test_inputs -DOUT=dir -DCORPUS=tests/fuzz/corpus -P compare_seeds.cmake
# Writes the seeds afresh and fails unless every one is already committed,
# byte for byte, in the corpus.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} seeds ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "test_inputs seeds failed: ${result}")
endif()
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
list(LENGTH written count)
if(count EQUAL 0)
  message(FATAL_ERROR "test_inputs seeds wrote nothing")
endif()
foreach(seed IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${seed} ${CORPUS}/${seed}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${seed}: not the committed seed; after a deliberate change, "
                        "run test_inputs seeds tests/fuzz/corpus")
  endif()
endforeach()
message(STATUS "${count} seeds as committed")
