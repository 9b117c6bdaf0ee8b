// gif-from-frames OUT.gif FRAME.ppm... [--reduction NAME] [--dither NAME]
//   [--delay HUNDREDTHS] [--loop COUNT] [--transparent RRGGBB] [--rle] [--interlace]
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "gifencoder/tools/FramesToGif.h"

int main(int argc, char** argv) {
  // Past a file size limit a write fails instead of ending the process, so
  // the partial output is cleaned up and the earlier file stays.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string errors;
  const int status = gif::tools::RunFramesToGif(arguments, errors);
  if (status != 0) std::cerr << errors << '\n';
  return status;
}
