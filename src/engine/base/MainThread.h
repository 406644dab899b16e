// Which thread is the main thread, and the debug check that engine objects stay on it.
#pragma once

namespace zen::mainThread {

// Makes the calling thread the main thread (tests, or a loop started on a thread of its own).
void adopt();
// Makes the calling thread the main thread unless one is known already; the Director and the
// autorelease pool call this when first touched. Thread-safe.
void claim();
// True on the main thread, and on any thread while none is known yet.
bool isMainThread();
// Aborts with one log line naming `what` when called off the main thread; claims the thread
// when none is known. Compiled in every build; ZINTRA_ASSERT_MAIN_THREAD decides where it runs.
void check(const char* what);

}  // namespace zen::mainThread

// Reference counts, the autorelease pool and the frame loop are main-thread only. The check
// costs an atomic load, so it runs in debug and sanitizer builds only.
#if defined(ZINTRA_CHECK_THREADS) || !defined(NDEBUG)
#define ZINTRA_ASSERT_MAIN_THREAD(what) ::zen::mainThread::check(what)
#else
#define ZINTRA_ASSERT_MAIN_THREAD(what) ((void)0)
#endif
