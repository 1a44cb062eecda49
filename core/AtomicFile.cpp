#include "AtomicFile.h"

#include "QuotedText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason) {
  throw std::runtime_error("cannot write " + QuotedText(Path, std::string::npos) + ": " + Reason);
}
[[noreturn]] void Fail(const std::string& Path, int Error) { Fail(Path, std::strerror(Error)); }

// Where writing to Path must go: the file a symbolic link (or a chain of
// them) points to, so that the link stays a link; Path itself otherwise.
std::string Resolved(const std::string& Path) {
  std::string Target = Path;
  for (int Hops = 0; Hops < 40; ++Hops) {
    struct stat Status {};
    if (lstat(Target.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode))
      return Target;
    std::vector<char> Link(static_cast<std::size_t>(Status.st_size > 0 ? Status.st_size : 255) + 1);
    const ssize_t Length = readlink(Target.c_str(), Link.data(), Link.size());
    if (Length < 0 || static_cast<std::size_t>(Length) >= Link.size())
      return Target;
    const std::string Next(Link.data(), static_cast<std::size_t>(Length));
    const auto Slash = Target.find_last_of('/');
    // A relative link is relative to the folder that holds it.
    Target = Next.front() == '/' || Slash == std::string::npos ? Next
                                                               : Target.substr(0, Slash + 1) + Next;
  }
  return Target;
}

} // namespace

TAtomicFile::TAtomicFile(std::string RequestedPath)
    : Requested(std::move(RequestedPath)), Path(Resolved(Requested)) {}

TAtomicFile::~TAtomicFile() {
  if (File >= 0) {
    close(File);
    unlink(Temporary.c_str());
  }
}

void TAtomicFile::Open() {
  // The temporary file sits beside the target (a rename within one file
  // system is atomic), hidden, with a unique name. It is made with mode
  // 0666, which the process's umask narrows as for any new file; a file
  // it replaces keeps its own permission bits.
  const auto Slash = Path.find_last_of('/');
  const std::string Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  struct stat Old {};
  Replacing = stat(Path.c_str(), &Old) == 0;
  // A FIFO or a device (perhaps reached through a link) is not a file to
  // replace: renaming over it would put a picture where /dev/null was.
  if (Replacing && !S_ISREG(Old.st_mode) && !S_ISDIR(Old.st_mode))
    Fail(Requested, "not a regular file");
  Mode = Old.st_mode & 07777;
  static unsigned Counter = 0;
  for (int Try = 0; File < 0 && Try < 100; ++Try) {
    Temporary = Folder + "." + Name + "." + std::to_string(getpid()) + "." +
                std::to_string(++Counter) + ".tmp";
    File = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (File < 0 && errno != EEXIST)
      Fail(Requested, errno);
  }
  if (File < 0)
    Fail(Requested, EEXIST);
}

void TAtomicFile::Abandon(int Error) {
  close(File);
  File = -1;
  unlink(Temporary.c_str());
  Fail(Requested, Error);
}

void TAtomicFile::Write(std::string_view Bytes) {
  if (File < 0)
    Open();
  const char* Data = Bytes.data();
  std::size_t Left = Bytes.size();
  while (Left > 0) {
    const ssize_t Written = write(File, Data, Left);
    if (Written < 0) {
      if (errno == EINTR)
        continue;
      Abandon(errno);
    }
    Data += Written;
    Left -= static_cast<std::size_t>(Written);
  }
}

void TAtomicFile::Commit() {
  if (File < 0)
    Open();
  if (Replacing && fchmod(File, static_cast<mode_t>(Mode)) != 0)
    Abandon(errno);
  // On the disk before it takes the target's name.
  if (fsync(File) != 0)
    Abandon(errno);
  const int Closed = close(File);
  File = -1;
  if (Closed != 0 || rename(Temporary.c_str(), Path.c_str()) != 0) {
    const int Error = errno;
    unlink(Temporary.c_str());
    Fail(Requested, Error);
  }
  // And the new name on the disk too.
  const auto Slash = Path.find_last_of('/');
  const std::string Folder = Slash == std::string::npos ? "." : Path.substr(0, Slash + 1);
  const int Directory = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Directory >= 0) {
    fsync(Directory);
    close(Directory);
  }
}

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
  TAtomicFile File(Path);
  File.Write(Bytes);
  File.Commit();
}
