#include "AtomicFile.h"

#include "QuotedText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& Path, int Error) {
  throw std::runtime_error("cannot write " + QuotedText(Path, std::string::npos) + ": " +
                           std::strerror(Error));
}

// The permissions a file made by open(..., 0666) would get.
mode_t DefaultMode() {
  const mode_t Mask = umask(0);
  umask(Mask);
  return 0666 & ~Mask;
}

} // namespace

void WriteFileAtomically(const std::string& Path, std::string_view Bytes) {
  // The temporary file sits beside the target (a rename within one file
  // system is atomic), hidden, with a unique suffix.
  const auto Slash = Path.find_last_of('/');
  const std::string Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  std::string Template = Folder + "." + Name + ".XXXXXX";
  std::vector<char> Buffer(Template.begin(), Template.end());
  Buffer.push_back('\0');
  const int File = mkstemp(Buffer.data());
  if (File < 0)
    Fail(Path, errno);
  const std::string Temporary(Buffer.data());

  auto Abandon = [&](int Error) {
    close(File);
    unlink(Temporary.c_str());
    Fail(Path, Error);
  };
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
  if (fchmod(File, DefaultMode()) != 0)
    Abandon(errno);
  if (close(File) != 0) {
    const int Error = errno;
    unlink(Temporary.c_str());
    Fail(Path, Error);
  }
  if (rename(Temporary.c_str(), Path.c_str()) != 0) {
    const int Error = errno;
    unlink(Temporary.c_str());
    Fail(Path, Error);
  }
}
