#pragma once

// Ends the process once the application object is gone, without the libraries' exit-time
// destructors. Qt Multimedia 6.4 closes its sound-server connection in one of them without taking
// the lock of that connection's thread, which still runs it: now and then the sound-server client
// library aborts the process there ("io_events_please_scan"). Everything the app keeps is written
// by then: the settings at each write, the store in the application's clean-up.
[[noreturn]] void endProcess(int exitCode);
