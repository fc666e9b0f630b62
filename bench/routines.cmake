frel_bench(routines SOURCES ${CMAKE_SOURCE_DIR}/bench/RoutinesBench.cpp LIBS frel_effects frel_media)
