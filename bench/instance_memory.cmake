# Resident memory per plug-in instance, one figure per block size and oversampling choice.
add_executable(instance_memory ${CMAKE_CURRENT_SOURCE_DIR}/instance_memory.cpp)
target_link_libraries(instance_memory PRIVATE omb_plugin_vst2 omb_iplug_testing omb_warnings)
