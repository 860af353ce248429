omb_bench(resampler_bench ${CMAKE_CURRENT_SOURCE_DIR}/resampler_bench.cpp omb_r8b)
