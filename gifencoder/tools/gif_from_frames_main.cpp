// gif-from-frames OUT.gif FRAME.ppm... [--reduction NAME] [--dither NAME]
//   [--delay HUNDREDTHS] [--loop COUNT] [--transparent RRGGBB] [--rle] [--interlace]
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "gifencoder/tools/FramesToGif.h"

namespace {

constexpr const char* kUsage =
    "usage: gif-from-frames OUT.gif FRAME.ppm... [--reduction NAME] [--dither NAME]\n"
    "         [--delay HUNDREDTHS] [--loop COUNT] [--transparent RRGGBB] [--rle] [--interlace]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "gif-from-frames " << VANTOREL_VERSION << '\n';
    return 0;
  }
  // Past a file size limit a write fails instead of ending the process, so
  // the partial output is cleaned up and the earlier file stays.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string errors;
  const int status = gif::tools::RunFramesToGif(arguments, errors);
  if (status != 0) std::cerr << errors << '\n';
  return status;
}
