# The whole VST 2 library through the host harness, as a user's host runs it.
if(TARGET Ombrelnogpu-vst2 AND TARGET omb_vst2host)
  omb_bench(host_bench ${CMAKE_CURRENT_SOURCE_DIR}/host_bench.cpp omb_vst2host)
  target_compile_definitions(host_bench PRIVATE OMB_VST2_LIBRARY="$<TARGET_FILE:Ombrelnogpu-vst2>")
  add_dependencies(host_bench Ombrelnogpu-vst2)
endif()
