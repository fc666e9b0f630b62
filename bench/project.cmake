frel_bench(project SOURCES ${CMAKE_SOURCE_DIR}/bench/ProjectBench.cpp LIBS frel_project frel_transitions frel_effects frel_media)
