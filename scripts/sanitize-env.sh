# The environment of a sanitizer run, sourced by test.sh and soak.sh (the AddressSanitizer + UBSan build) and
# by fuzz.sh (the fuzz targets): leaks are checked at exit, and a UBSan finding stops the program with its stack.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# intercept_tls_get_addr=0: the sanitizer runtimes here (g++ 12's and clang 14's) size a dynamically loaded
# library's thread-local block (Mesa's LLVM has one) from a header that older C libraries put in front of it.
# Here they read the allocator's own chunk header instead whenever the block happens to start 16 bytes past a
# page boundary, and the leak scan then walks that made-up range and dies ("Tracer caught signal 11"). Where
# the block lands shifts with timing and with the length of paths, so it struck now and then. Without the
# guess the leak scan still reaches such a block through the thread's own table of them: memory held only by
# a library's thread-local is not reported, and the same memory let go still is.
#
# llvmpipe renders on the calling thread and Mesa's shader disk cache is off, as these runs always had it:
# fewer threads beside the tests, and no cache files written into the home folder.
export LP_NUM_THREADS=0
export MESA_SHADER_CACHE_DISABLE=true
