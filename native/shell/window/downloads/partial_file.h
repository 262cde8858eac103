#pragma once

#include <string>

#include "shell/core/result.h"

namespace shell {

// A file on its way to `destination`, written under a temporary name beside it and renamed
// into place once whole: what is at the destination is either what was there before or the
// complete new file, never a part of it. Gone with this object unless committed.
//
// The temporary name is in a new hidden folder of its own (".<name>.XXXXXX.part/<name>"),
// which no one else writes to: the writer creates the file there itself, exclusively, with
// no need to replace anything.
class PartialFile {
 public:
  // Makes the folder beside `destination`.
  static Result<PartialFile> beside(const std::string& destination);

  PartialFile(PartialFile&& other) noexcept;
  PartialFile& operator=(PartialFile&& other) noexcept;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile();

  // Where the file is to be written.
  const std::string& path() const { return path_; }
  const std::string& destination() const { return destination_; }

  // Renames the file into place, replacing what is there, in one step.
  Status commit();
  // Removes the file, if it was written, and its folder with whatever else the writer left in
  // it; the destination stays as it was.
  void discard();

 private:
  PartialFile(std::string folder, std::string path, std::string destination);
  std::string folder_;  // empty once committed or discarded
  std::string path_;
  std::string destination_;
};

}  // namespace shell
