// Replacing an output file whole: the new file is written beside the one it
// replaces, under a temporary name in the same folder that nobody can guess,
// and renamed over it only once it is complete, so a run that stops leaves
// the old file as it was (and creates none). A stop or a break removes the
// temporary file (foundation/runerror.h); one a killed run left is removed
// by the next run that writes the same file. The new file keeps the old
// one's owner, group, permission bits, ACL and extended attributes. An
// output that is a symbolic link is replaced at its target. A file with more
// than one link, anything but a regular file, a link that leads nowhere, a
// file that cannot be examined, one whose attributes cannot be kept, and a
// file in a folder that takes no new file are written in place instead; so
// is a file mounted in its place, which cannot be renamed over.
#ifndef FOUNDATION_REPLACEMENT_H_
#define FOUNDATION_REPLACEMENT_H_

#include <string>

class replacement {
 public:
  replacement() = default;
  replacement(const replacement&) = delete;
  replacement& operator=(const replacement&) = delete;
  // Removes a temporary file still there.
  ~replacement() { discard(); }

  // Creates the temporary file for `name`, with what the file it replaces
  // had (a new one's as an open would give), and gives its descriptor. -1 when `name` is to be
  // written in place; -2, with errno set, when the temporary file cannot be created for another
  // reason (a missing folder, no room, too many open files).
  int create(const std::string& name);
  // True while a temporary file waits to replace its target.
  bool active() const { return !temporary_.empty(); }
  // Renames the temporary file, closed, over the target (or copies it over
  // a mounted one); false, with errno set, when the system refuses (the
  // temporary file is then removed).
  bool complete();
  // Removes the temporary file, if any.
  void discard();

 private:
  std::string target_;
  std::string temporary_;
};

#endif  // FOUNDATION_REPLACEMENT_H_
