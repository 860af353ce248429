# cmake --install into a fresh prefix places the VST 2 library, the render tool, the README and
# the licences of the embedded fonts, and the installed tool renders with the library installed
# beside it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f lib/vst/Ombrelnogpu-vst2.so bin/render share/doc/ombrelnogpu/README.md
          share/doc/ombrelnogpu/DejaVu-LICENSE.txt share/doc/ombrelnogpu/Roboto-LICENSE.txt)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "${f} is not installed under ${PREFIX}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} ${PREFIX}/bin/render --signal sine ${PREFIX}/out.wav RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${PREFIX}/out.wav)
  message(FATAL_ERROR "the installed render tool failed (${rc}): ${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
