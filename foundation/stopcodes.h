// Every exit status calclist can end with, in one table. The stop codes below
// 100 are the operating system's refusals, mapped from errno by oserror(); the
// others are raised by calclist itself. README.md and calclist.1 list the
// same rows, and stopcodes_test.cpp holds them to this table.
#ifndef FOUNDATION_STOPCODES_H_
#define FOUNDATION_STOPCODES_H_

#include <string_view>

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
inline constexpr int readonlydisk = 150;
inline constexpr int generalfailure = 162;
inline constexpr int outofmemory = 203;
inline constexpr int badposition = 213;
inline constexpr int listfull = 214;
// Not a stop: the status after a keyboard break, which writes no stop line.
inline constexpr int breakstatus = 255;

struct exitcode {
  int status;
  std::string_view meaning;
};

inline constexpr exitcode exitcodes[] = {
    {completed, "list written, or usage shown"},
    {usageerror,
     "the command line is wrong (an unknown option, an option without its value, a `--wrap` "
     "width outside 8 to 255, or `--preview` with an output), or `--help` or `--version` could "
     "not be written: a reason on standard error and no stop line"},
    {filenotfound, "file not found (cvt.lst or the source)"},
    {pathnotfound, "path not found: a missing directory, a name too long, too many links"},
    {toomanyfiles, "too many open files"},
    {accessdenied,
     "access denied; also a directory as the source, or the output being the source or the "
     "table"},
    {diskfull, "disk full, quota exceeded, or the file size limit reached (EFBIG) while writing"},
    {badnumber, "a code in cvt.lst is not a valid number"},
    {notalist,
     "the file given to `--preview` begins as a list file but is not one list of strings the "
     "calculator would take"},
    {readonlydisk, "read-only file system"},
    {generalfailure, "any other failure (I/O error ...)"},
    {outofmemory, "out of memory"},
    {badposition, "a list position outside the list (an internal fault)"},
    {listfull, "more than 16,380 sections, body lines or table entries"},
    {breakstatus, "interrupted by Ctrl-C (no message)"},
};

#endif  // FOUNDATION_STOPCODES_H_
