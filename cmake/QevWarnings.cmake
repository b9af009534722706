# Our own code builds without warnings; CI makes any warning an error, in our
# targets only, so a third-party header's new complaint cannot break a build.
option(QEV_WERROR "Treat warnings in Qev's own targets as errors" OFF)

function(qev_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QEV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 at -O3 reports overlapping copies inside libstdc++'s own string
  # code wherever a short string is built (a known false positive of that
  # compiler); it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Adds every subfolder of the current folder that holds a CMakeLists.txt, in
# name order, so a module or a test folder joins the build by existing.
function(qev_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
