// Run-length image data: only codes that every GIF decoder expands into runs
// of one colour. The decoder's table is made to hold runs of the current
// colour of growing length, which later runs reuse.
#pragma once

#include "gifencoder/TGIFEncoder.h"

namespace gif {

// Fewest codes that send a run of N pixels through a table built from
// scratch, where each run-code can be at most M pixels longer than the last.
int TriangleCost(int N, int M);
// floor(sqrt(X)) by Newton's iteration on integers.
int IntegerSqrt(int X);

class TRLEEncoder final : public TGIFEncoder {
 public:
  TRLEEncoder() = default;

 protected:
  void ResetTable() override;
  void EncodePixels() override;

 private:
  void EmitCode(int Code);
  void LiftClearLimit();
  void RestoreClearLimit();
  void FlushRun(int N);
  void FlushRunAfterClear(int N);
  void FlushRunByRepeats(int N);
  void FlushRunWithTable(int N);

  int MaxCodes = 0;
  int OutBumpInit = 0;
  int OutClearInit = 0;
  int Prefix = -1;
  int RunLengthTableMax = 0;
  int RunLengthTablePixel = 0;
  int OutCount = 0;
  int OutClear = 0;
  int OutBump = 0;
};

}  // namespace gif
