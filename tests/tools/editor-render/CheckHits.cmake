# editor-render's printed window size and --hit lines; a bad point fails before anything is written.
# -DTOOL=editor-render -DOUT=scratch folder [-DEMULATOR=how to run it]
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

execute_process(COMMAND ${EMULATOR} "${TOOL}" --scale 2 --hit 429,290 --hit 460,442 "${OUT}/hits.png"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "editor-render failed (${rc}): ${err}")
endif()
set(expected "^window 936 x 900\nhit 429,290 control [0-9]+ tag -?[0-9]+ param 3 \"ByPass Off/On\"\nhit 460,442 control resizer tag -?[0-9]+ param -1\n$")
if(NOT out MATCHES "${expected}")
  message(FATAL_ERROR "unexpected output:\n${out}")
endif()
if(NOT EXISTS "${OUT}/hits.png")
  message(FATAL_ERROR "no PNG written")
endif()

foreach(bad "468,10" "10,-1" "12" "1,2,3")
  execute_process(COMMAND ${EMULATOR} "${TOOL}" --hit "${bad}" "${OUT}/bad.png"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "--hit" OR EXISTS "${OUT}/bad.png" OR NOT out STREQUAL "")
    message(FATAL_ERROR "--hit ${bad}: exit ${rc}, output \"${out}\", error \"${err}\"")
  endif()
endforeach()
