frel_bench(image SOURCES ${CMAKE_SOURCE_DIR}/bench/ImageBench.cpp LIBS frel_media)
