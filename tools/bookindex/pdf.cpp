// Running pdftotext and mutool without a shell, so no file name is parsed.

#include "pdf.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "book.h"
#include "messages.h"

namespace bookindex {

using blocks::Format;

bool RunCapture(const std::vector<std::string>& argv, std::string& output, std::string& error) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error = Format("%s: cannot make a pipe: %s", argv[0].c_str(), std::strerror(errno));
    return false;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = Format("%s: cannot start: %s", argv[0].c_str(), std::strerror(errno));
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  output.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    error = Format("%s could not be run; is it installed?", argv[0].c_str());
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = Format("%s failed (exit status %d)", argv[0].c_str(),
                   WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return false;
  }
  return true;
}

bool PdfPages(const std::string& pdf, bool layout, std::vector<std::string>& pages,
              std::string& error) {
  std::string text;
  if (!RunCapture({"pdftotext", layout ? "-layout" : "-raw", "-enc", "UTF-8", pdf, "-"}, text,
                  error)) {
    return false;
  }
  pages = SplitPages(text);
  return true;
}

bool PdfOutline(const std::string& pdf, std::vector<OutlineEntry>& entries, int& skipped,
                std::string& error) {
  std::string text;
  if (!RunCapture({"mutool", "show", pdf, "outline"}, text, error)) return false;
  return ParseMutoolOutline(text, entries, skipped, error);
}

}  // namespace bookindex
