// Leak checking in the graphics tests. fontconfig loses a few allocations of
// its own while it reads its configuration and scans added font files; they
// are not ours, so the leak checker is told to overlook that library. Its
// code keeps no frame pointers, so allocation stacks are unwound the slow way
// for the suppression to see the library's frames. Without a sanitizer these
// hooks are never called. The OpenGL tests' fallback renderer, OSMesa (loaded
// at run time), never frees the framebuffer records it keeps per context.

extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libOSMesa.so\n";
}
