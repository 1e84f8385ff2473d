// Thread checking in the editor's threading suite. Opening the editor sets
// up fonts; Pango's font map starts fontconfig's loading on a worker thread
// of its own and hands its results over through GLib's synchronisation,
// which the checker does not see (the system's libraries are not built for
// it). Those hand-overs are not ours: the checker is told to overlook races
// whose other side is fontconfig's, and the unlock at exit of the lock that
// Pango's font map took on that worker thread (seen after a message box of
// the display layer has shown). Without ThreadSanitizer this hook
// is never called. The one lock order inversion that is not reported is
// told beside its line.

extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "called_from_lib:libfontconfig.so\n"
           "mutex:libpangoft2-1.0.so\n"
           // One lock order inversion, and only that one: the editor's GUI lock and
           // the plug-in's program lock, on the editor's thread. An editor operation
           // (in its busy scope, holding the GUI lock) that changes the plug-in state
           // takes the program lock through the core's state lock, which is the frame
           // CVSTPlug::LockState; a host's request on the editor's thread (a chunk, a
           // program change) holds the program lock and then takes the GUI lock to
           // read or write the editor's record. No deadlock follows: the only thread
           // that waits for the GUI lock while it holds the program lock is the
           // editor's thread, whose other order ends in that same thread; every other
           // thread that holds the program lock only tries the GUI lock, with a bound
           // (CAudioPluginSkinGUI::TryLockWhileNoSkin), and no other thread waits for
           // the program lock while it holds the GUI lock. CVSTPlug::LockState is the
           // only frame through which code of another component takes the program
           // lock (the editor's operations, which hold the GUI lock, and the script
           // model's, which hold none), so the suppression names that edge of this
           // cycle; an inversion of the GUI lock with any other lock, through the busy
           // scope or elsewhere, is still reported.
           "deadlock:ZarvoExt::VSTPlugin::CVSTPlug::LockState\n";
}
