# The web build's bridge over what the wasm toolchain lacks (see wasm-compat.h): its headers
# come before the C++ library's, and wasm-compat.h is given to every file. Included by the
# top-level CMakeLists.txt before any target, for the web build only.
set(fd_compat_dir ${CMAKE_CURRENT_LIST_DIR})
include_directories(BEFORE SYSTEM ${fd_compat_dir}/include)
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine "SHELL:-include ${fd_compat_dir}/wasm-compat.h")
add_link_options(-fwasm-exceptions)
add_library(fd_web_compat STATIC ${fd_compat_dir}/wasm-compat.cpp)
