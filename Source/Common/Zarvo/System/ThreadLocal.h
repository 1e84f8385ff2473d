#pragma once

// A thread-local variable of the framework's libraries.
//
// The plug-ins are shared libraries that hosts load with dlopen. A
// thread-local of such a library is, by default, reached through
// __tls_get_addr, and glibc allocates the library's block of them for a
// thread at that thread's first access: the first block of every audio
// thread would allocate. Initial-exec variables live in the static TLS
// block that every thread gets at its creation (a library loaded later
// takes its share from glibc's small reserve, made for this), and are
// reached at a fixed offset from the thread pointer, with no call and no
// allocation. The reserve is a few hundred bytes shared by every library
// of the process that asks for it, and a library that finds it used up
// fails to load: keep these variables few and small (plain integers,
// flags and pointers, never a table).
#define ZARVO_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local
