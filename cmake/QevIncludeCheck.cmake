# qev_check_include_paths(): fails the configuration when a target of the
# project puts the platform's folder, one of its module folders or the
# project's own root on an include path. The platform's internal headers
# are reached by linking the module (qev_<module>), whose include root
# shows that module alone; the program's through its own include root.
function(qev_check_include_paths)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(forbidden_root ${PROJECT_SOURCE_DIR}/platform)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${children})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      set(paths)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${target} INCLUDE_DIRECTORIES)
        if(own)
          list(APPEND paths ${own})
        endif()
      endif()
      get_target_property(given ${target} INTERFACE_INCLUDE_DIRECTORIES)
      if(given)
        list(APPEND paths ${given})
      endif()
      foreach(path IN LISTS paths)
        cmake_path(NORMAL_PATH path)
        string(REGEX REPLACE "/$" "" path "${path}")
        if(path STREQUAL PROJECT_SOURCE_DIR OR path STREQUAL forbidden_root
           OR (path MATCHES "^${forbidden_root}/" AND NOT path STREQUAL "${forbidden_root}/include"))
          message(FATAL_ERROR "${target} has ${path} on its include path: link the platform module "
                              "(qev_<module>) whose internal headers it needs instead")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
