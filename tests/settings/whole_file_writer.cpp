// Writes its second argument into the file its first names, as the program writes its files: for
// tests that end the writer at a chosen system call.
#include <cstdio>

#include "settings/posix/whole_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: whole_file_writer FILE TEXT\n", stderr);
    return 2;
  }
  return frostlume::WriteWholeFile(argv[1], argv[2], 0666).kept() ? 0 : 1;
}
