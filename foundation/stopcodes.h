// Every exit status calclist can end with, in one table. The stop codes below
// 100 are the operating system's refusals, mapped from errno by oserror(); the
// others are raised by calclist itself. The README, the man page and the
// manual list them all (tests/documents_test.cpp holds them to it).
#ifndef FOUNDATION_STOPCODES_H_
#define FOUNDATION_STOPCODES_H_

inline constexpr int completed = 0;
// Not a stop: the status after a command line calclist cannot take, or a
// usage or version text it could not write.
inline constexpr int usageerror = 1;
inline constexpr int filenotfound = 2;
inline constexpr int pathnotfound = 3;
inline constexpr int toomanyfiles = 4;
inline constexpr int accessdenied = 5;
inline constexpr int diskfull = 101;
inline constexpr int badnumber = 106;
inline constexpr int notalist = 107;
inline constexpr int swappednames = 108;
inline constexpr int notatext = 109;
inline constexpr int readonlydisk = 150;
inline constexpr int generalfailure = 162;
inline constexpr int outofmemory = 203;
inline constexpr int badposition = 213;
inline constexpr int listfull = 214;
// Not a stop: the status after a keyboard break, which writes no stop line.
inline constexpr int breakstatus = 255;

#endif  // FOUNDATION_STOPCODES_H_
