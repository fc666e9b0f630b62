frel_bench(ui SOURCES ${CMAKE_SOURCE_DIR}/bench/UiBench.cpp LIBS frel_ui)
