// Thread checking in the editor's threading suite. Opening the editor sets
// up fonts; Pango's font map starts fontconfig's loading on a worker thread
// of its own and hands its results over through GLib's synchronisation,
// which the checker does not see (the system's libraries are not built for
// it). Those hand-overs are not ours: the checker is told to overlook races
// whose other side is fontconfig's, and the unlock at exit of the lock that
// Pango's font map took on that worker thread (seen after a message box of
// the display layer has shown). Without ThreadSanitizer this hook
// is never called.
//
// The editor's GUI lock and the plug-in's program lock: the editor's thread
// takes the GUI lock after the program lock (a host's request on the
// editor's thread reads the editor's state) and before it (an editor
// operation that changes the plug-in state, in its busy scope), so the
// checker sees the two taken in both orders. No deadlock follows: the only
// thread that waits for the GUI lock while it holds the program lock is the
// editor's thread, whose other order ends in that same thread; every other
// thread that holds the program lock only tries the GUI lock, with a bound
// (CAudioPluginSkinGUI::TryLockWhileNoSkin), and no other thread waits for
// the program lock while it holds the GUI lock.

extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "called_from_lib:libfontconfig.so\n"
           "mutex:libpangoft2-1.0.so\n"
           "deadlock:CAudioPluginSkinGUI::CBusyScope::CBusyScope\n";
}
