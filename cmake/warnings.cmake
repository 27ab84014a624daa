# Warnings on and treated as errors on every compiler we use.
add_library(catalog_warnings INTERFACE)
target_compile_options(catalog_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wcast-align -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wnull-dereference -Wformat=2 -Werror)
