# Editor frames: a full frame at scales 1, 2 and 3 and the partial frame of a meter refresh; the
# plug-in's editor opening, first and later.
omb_bench(editor_bench ${CMAKE_CURRENT_SOURCE_DIR}/editor_bench.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/iplug/graphics/png_fixture.cpp omb_iplug omb_plugin_vst2
          omb_iplug_testing)
