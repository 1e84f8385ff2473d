// Thread checking in the editor's threading suite. Opening the editor sets
// up fonts; Pango's font map starts fontconfig's loading on a worker thread
// of its own and hands its results over through GLib's synchronisation,
// which the checker does not see (the system's libraries are not built for
// it). Those hand-overs are not ours: the checker is told to overlook races
// whose other side is fontconfig's, and the unlock at exit of the lock that
// Pango's font map took on that worker thread (seen after a message box of
// the display layer has shown). Without ThreadSanitizer this hook
// is never called.

extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "called_from_lib:libfontconfig.so\n"
           "mutex:libpangoft2-1.0.so\n";
}
