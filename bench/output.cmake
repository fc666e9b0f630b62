frel_bench(output SOURCES ${CMAKE_SOURCE_DIR}/bench/OutputBench.cpp LIBS frel_project frel_transitions frel_effects frel_media)
