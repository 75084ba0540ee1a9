# Runs qivhost once and checks what it did: cmake -P check_run.cmake with
#   QIVHOST        the program
#   ARGS           its arguments, separated by '|'
#   WORKDIR        the folder it runs in (emptied first)
#   STATUS         the exit status it must end with
#   STDOUT_FILE    a file whose text stdout must equal (optional)
#   STDOUT, STDERR regular expressions the outputs must match, each line end written as
#                  <nl> (optional)
#   FILES, NO_FILES files ('|'-separated, in WORKDIR) that must / must not be there afterwards
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${QIVHOST} ${args} WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(problems "")
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
endif()
if(DEFINED STDOUT_FILE)
  file(READ ${STDOUT_FILE} want)
  if(NOT out STREQUAL want)
    string(APPEND problems "stdout differs from ${STDOUT_FILE}\n")
  endif()
endif()
string(REPLACE "\n" "<nl>" text_STDOUT "${out}")
string(REPLACE "\n" "<nl>" text_STDERR "${err}")
foreach(stream STDOUT STDERR)
  if(DEFINED ${stream} AND NOT text_${stream} MATCHES "${${stream}}")
    string(APPEND problems "${stream} does not match: ${${stream}}\n")
  endif()
endforeach()
string(REPLACE "|" ";" files "${FILES}")
foreach(f ${files})
  if(NOT EXISTS ${WORKDIR}/${f})
    string(APPEND problems "missing file ${f}\n")
  endif()
endforeach()
string(REPLACE "|" ";" absent "${NO_FILES}")
foreach(f ${absent})
  if(EXISTS ${WORKDIR}/${f})
    string(APPEND problems "unexpected file ${f}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "qivhost ${ARGS}\n${problems}--- stdout:\n${out}--- stderr:\n${err}")
endif()
