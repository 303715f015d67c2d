# Fails when code outside an engine module includes the module's private headers (its detail/
# folder), when code outside engine/physics includes Bullet's headers, or when anything but a
# test includes the door through which tests raise an owner's signal. The engine's own tests
# and benchmarks may test private parts and are not scanned.
#   cmake -DROOT=<source dir> -P PrivateHeaders.cmake
set(_bad "")
file(GLOB_RECURSE _files ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h ${ROOT}/game/*.cpp
     ${ROOT}/app/*.h ${ROOT}/app/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/fuzz/*.h
     ${ROOT}/fuzz/*.cpp)
foreach(_file ${_files})
  file(RELATIVE_PATH _rel ${ROOT} ${_file})
  # The module a file belongs to ("engine/physics"), empty outside engine/.
  set(_module "")
  if(_rel MATCHES "^(engine/[^/]+)/")
    set(_module ${CMAKE_MATCH_1})
  endif()
  file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include")
  foreach(_line ${_includes})
    if(_line MATCHES "[<\"](engine/[^/]+)/detail/")
      if(NOT _module STREQUAL CMAKE_MATCH_1)
        list(APPEND _bad "${_rel}: ${_line} (private to ${CMAKE_MATCH_1})")
      endif()
    elseif(_line MATCHES "support/RaiseEvent.h")
      list(APPEND _bad "${_rel}: ${_line} (only tests raise another class's events)")
    elseif(_line MATCHES "[<\"](bt[A-Za-z0-9_]*\\.h|BulletCollision/|BulletDynamics/|LinearMath/)")
      if(NOT _module STREQUAL "engine/physics")
        list(APPEND _bad "${_rel}: ${_line} (Bullet belongs to engine/physics)")
      endif()
    endif()
  endforeach()
endforeach()
if(_bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "private headers included from outside their module:\n  ${_text}")
endif()
list(LENGTH _files _count)
message(STATUS "${_count} files: none includes a private header of another module")
