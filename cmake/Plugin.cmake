# The plug-in: one source tree built for host version 9 and for host version 8.
#   vorn9_core / vorn8_core   static libraries that the tests link directly
#   Vorn9v6 / Vorn8v6          module libraries the host loads; they export only XTActivateCallback

add_library(hostapi INTERFACE)
target_include_directories(hostapi INTERFACE ${CMAKE_SOURCE_DIR})

vorn_glob_recurse(VORN_PLUGIN_SOURCES
  ${CMAKE_SOURCE_DIR}/framework ${CMAKE_SOURCE_DIR}/Common ${CMAKE_SOURCE_DIR}/Win ${CMAKE_SOURCE_DIR}/Public)
vorn_glob_recurse(VORN_HOST8_SOURCES ${CMAKE_SOURCE_DIR}/host8)

foreach(v 9 8)
  set(core vorn${v}_core)
  set(srcs ${VORN_PLUGIN_SOURCES})
  if(v EQUAL 8)
    list(APPEND srcs ${VORN_HOST8_SOURCES})
  endif()
  add_library(${core} STATIC ${srcs})
  target_compile_definitions(${core} PUBLIC VORN_HOST_VERSION=${v})
  target_include_directories(${core} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${core} PUBLIC hostapi vornplatform)
  set_target_properties(${core} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  set(module Vorn${v}v6)
  add_library(${module} MODULE ${CMAKE_SOURCE_DIR}/cmake/module.cpp)
  target_link_libraries(${module} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>")
  set_target_properties(${module} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules
    CXX_VISIBILITY_PRESET hidden)
  target_link_options(${module} PRIVATE -Wl,--no-undefined)
endforeach()
