# One fuzz smoke run (cmake -P): the seeds, then RUNS mutations, new finds kept out of the source tree.
# Usage: cmake -DFUZZER=path -DSEEDS=dir -DWORK=dir -DRUNS=n -P RunFuzzer.cmake
foreach(var FUZZER SEEDS WORK RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${var}=...")
  endif()
endforeach()

# libFuzzer writes what it finds into its first corpus folder: a fresh one each time keeps the
# committed seeds untouched and every run starting from the same inputs.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new ${WORK}/crashes)
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -print_final_stats=1 -artifact_prefix=${WORK}/crashes/
    ${WORK}/new ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the failing input is in ${WORK}/crashes/")
endif()
