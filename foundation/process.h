// What the process sets up before a run touches any file: standard streams
// that cannot be taken by a file calclist opens, and the stops for exhausted
// memory and a keyboard break.
#ifndef FOUNDATION_PROCESS_H_
#define FOUNDATION_PROCESS_H_

// Makes sure descriptors 0, 1 and 2 are open, on /dev/null where they were
// closed, so that no file calclist opens can take the place of a standard
// stream (and receive a stop line, or be taken for the output). Call first.
void guardstandardstreams();
// True when standard output was closed when calclist started.
bool standardoutputclosed();

// Stops with 203: memory is exhausted.
[[noreturn]] void outofmemorystop();

// Makes memory exhaustion stop with 203 and a keyboard break (SIGINT) end the
// process with status 255 and no stop line, unless SIGINT was ignored when
// calclist started (a background job): then it stays ignored. A break and
// every catchable signal that ends a process (SIGTERM, SIGHUP, SIGQUIT,
// SIGPIPE, SIGALRM, SIGUSR1 ...) first remove an output not yet complete;
// once the list is in place they end the run as completed. A file grown past
// its size limit fails its write (EFBIG, a stop with 101) instead of killing
// the process.
void installstops();

#endif  // FOUNDATION_PROCESS_H_
