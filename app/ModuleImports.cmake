# Lists, for the executable's link, every C++ runtime symbol the front-end module imports, so
# that the executable's own runtime (linked in) defines and exports each of them: the module
# links no runtime of its own, and a symbol missing here would be looked up in whatever other
# copy of the runtime the module's libraries bring along.
#
#   cmake -DNM=nm -DMODULE=fightdeck_frontend.so -DOUT=module-imports.rsp -P ModuleImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE listing
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot list what ${MODULE} imports")
endif()
# The runtime's names without a version, strong (U) or weak (w, such as the handler of a call
# to a pure virtual function, which a build without optimisation imports): the C++ ones (the
# game's own come along and are defined anyway) and its ABI entries. Versioned names are the
# C library's.
string(REGEX MATCHALL "[Uw] (_Z|__cxa_|__gxx_|__dynamic_cast)[^@\n]*\n" imports "${listing}")
set(text "")
foreach(line ${imports})
  string(REGEX REPLACE "^[Uw] ([^\n]*)\n$" "--undefined=\\1" option "${line}")
  string(APPEND text "${option}\n")
endforeach()
file(WRITE ${OUT} "${text}")
