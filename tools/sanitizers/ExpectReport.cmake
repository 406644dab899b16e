# Runs the sanitizer probe with one fault (cmake -P) and fails unless it stopped with that report.
# Usage: cmake -DPROBE=path -DFAULT=name -DREPORT=text -P ExpectReport.cmake
execute_process(COMMAND ${PROBE} ${FAULT} RESULT_VARIABLE result ERROR_VARIABLE err OUTPUT_VARIABLE out)
string(FIND "${err}${out}" "${REPORT}" at)
if(result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "${PROBE} ${FAULT}: expected a stop with \"${REPORT}\", got exit ${result}:\n${err}${out}")
endif()
