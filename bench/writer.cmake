frel_bench(writer SOURCES ${CMAKE_SOURCE_DIR}/bench/MovieWriterBench.cpp LIBS frel_media)
