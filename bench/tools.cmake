frel_bench(tools SOURCES ${CMAKE_SOURCE_DIR}/bench/ToolsBench.cpp LIBS frel_Zuapi frel_Zuapi_tools)
