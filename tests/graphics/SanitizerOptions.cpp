// Leak checking in the graphics tests. fontconfig loses a few allocations of
// its own while it reads its configuration and scans added font files; they
// are not ours, so the leak checker is told to overlook that library. Its
// code keeps no frame pointers, so allocation stacks are unwound the slow way
// for the suppression to see the library's frames. Without a sanitizer these
// hooks are never called. The OpenGL tests' fallback renderer, OSMesa (loaded
// at run time), never frees the framebuffer records it keeps per context.
//
// The plug-in libraries that these programs load hold thread-local values:
// each use from a thread goes through __tls_get_addr, which this toolchain's
// sanitizer runtime intercepts to learn the block's bounds. Its interceptor
// takes a block that happens to start 16 bytes into a page for one with an
// old glibc header and reads two words before it as that block's bounds; the
// leak checker's thread then faults on them at exit ("Tracer caught signal
// 11"), now and then, after every test has passed. The interception is off:
// nothing is kept only in such blocks.

extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0:intercept_tls_get_addr=0";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libOSMesa.so\n";
}
