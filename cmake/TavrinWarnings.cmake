# One warnings target shared by every library and executable of the project.
add_library(tavrin_warnings INTERFACE)
target_compile_options(tavrin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
    -Wshadow -Wconversion -Wsign-conversion -Wnull-dereference -Wimplicit-fallthrough)
if(TAVRIN_WERROR)
    target_compile_options(tavrin_warnings INTERFACE -Werror)
endif()

if(TAVRIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
