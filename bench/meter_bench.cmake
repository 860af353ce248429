omb_bench(meter_bench meter_bench.cpp omb_engine)
