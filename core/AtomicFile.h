#pragma once
// Writing a file so that it is either wholly there or not changed at all:
// the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the file is then renamed over the target and the folder
// flushed. A failed or interrupted write never leaves a half-written file,
// and never spoils one that was there before. A replaced file keeps its
// permission bits; writing to a symbolic link replaces the file it points
// to and keeps the link; the process's umask is never changed. A FIFO or
// a device is never replaced: writing to one is refused.

#include <string>
#include <string_view>

// Where a writer's bytes go as it makes them, so that a big file never has
// to be held whole in memory.
class TByteOutput {
public:
  virtual ~TByteOutput() = default;
  virtual void Write(std::string_view Bytes) = 0;
};

// Bytes kept in memory.
class TStringOutput : public TByteOutput {
public:
  std::string Bytes;
  void Write(std::string_view More) override { Bytes += More; }
};

// A file written atomically as its bytes come. The temporary file is made
// at the first write; Commit puts it in place. Destroyed without Commit
// (a fault while drawing, say), it removes the temporary file and leaves
// the target as it was. Errors throw std::runtime_error naming the file
// and the reason ("cannot write 'x.png': Permission denied").
class TAtomicFile : public TByteOutput {
public:
  explicit TAtomicFile(std::string Path);
  ~TAtomicFile() override;
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  void Write(std::string_view Bytes) override;
  void Commit();

private:
  std::string Requested, Path, Temporary;
  int File = -1;
  bool Replacing = false;
  unsigned Mode = 0;
  void Open();
  [[noreturn]] void Abandon(int Error);
};

// Writes Bytes to Path at once.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
