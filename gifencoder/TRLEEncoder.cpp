/*
 * Encodes pixels as runs of one colour. The encoder mirrors the decoder's table growth with
 * OutCount, so it knows when code width grows and when a clear is due. It then chooses, for each
 * run, the cheapest of single-pixel codes, repeats of the longest run code, or a clear followed by
 * codes of growing length.
 */
#include "gifencoder/TRLEEncoder.h"

namespace gif {

// d counts base-4 digits, so 1 << d starts at or above the root. For X = 8: r goes 4, 3, 2, and
// then next is 3 = r + 1, so the result is 2.
int IntegerSqrt(int X) {
  if (X < 2) return X;
  int d = 0;
  for (int v = X; v != 0; v /= 4) ++d;
  int r = 1 << d;
  for (;;) {
    const int next = (X / r + r) / 2;
    if (next == r || next == r + 1) return r;
    r = next;
  }
}

// Each full set of M codes covers 1 + ... + M pixels. The rest needs the smallest k with k(k +
// 1)/2 >= N. For N = 10 and M = 3: 3 codes for 6 pixels, then k = 3 for 4 pixels, 6 in all.
int TriangleCost(int N, int M) {
  const int per = M * (M + 1) / 2;
  int cost = 0;
  while (N >= per) {
    cost += M;
    N -= per;
  }
  if (N > 0) {
    int k = IntegerSqrt(N);
    while (k * (k + 1) >= 2 * N) --k;
    while (k * (k + 1) < 2 * N) ++k;
    cost += k;
  }
  return cost;
}

void TRLEEncoder::ResetTable() {
  OutBump = OutBumpInit;
  OutClear = OutClearInit;
  OutCount = 0;
  RunLengthTableMax = 0;
  TGIFEncoder::ResetTable();
  BitsPerCode = InitialBitsPerCode;
}

void TRLEEncoder::EncodePixels() {
  OutBumpInit = ClearCode - 1;
  // MaxCodes is the number of run entries that fit under code 4095.
  OutClearInit = BitsPerPixel <= 3 ? 9 : OutBumpInit - 1;
  MaxCodes = 4095 - BaseCode;
  ResetTable();
  Prefix = -1;
  int run = 0;
  do {
    const int c = CheckedPixel();
    if (run > 0 && c != Prefix) {
      FlushRun(run);
      run = 0;
    }
    if (c == Prefix) {
      ++run;
    } else {
      Prefix = c;
      run = 1;
    }
  } while (StepPixel());
  FlushRun(run);
}

void TRLEEncoder::EmitCode(int Code) {
  ClearFlag = false;
  PutCode(Code);
  ++OutCount;
  // Width grows once the decoder's table would pass the current limit. For example, at 4 bits the
  // next bump comes 8 codes later.
  if (OutCount >= OutBump) {
    ++BitsPerCode;
    OutBump += 1 << (BitsPerCode - 1);
  }
  if (OutCount >= OutClear) ResetTable();
}

// Keeps the table from resetting in the middle of a run whose codes depend on entries already
// built.
void TRLEEncoder::LiftClearLimit() { OutClear = MaxCodes; }

void TRLEEncoder::RestoreClearLimit() {
  OutClear = OutClearInit;
  if (OutCount >= OutClear) ResetTable();
}

void TRLEEncoder::FlushRun(int N) {
  if (N == 1) {
    EmitCode(Prefix);
  } else if (ClearFlag) {
    FlushRunAfterClear(N);
  } else if (RunLengthTableMax >= 2 && RunLengthTablePixel == Prefix) {
    FlushRunWithTable(N);
  } else {
    FlushRunByRepeats(N);
  }
}

// Each code of run length k after a clear makes the decoder add a run of k + 1. For N = 7 the
// codes cover 1, 2 and 3 pixels, then 1 single pixel, so RunLengthTableMax becomes 4.
void TRLEEncoder::FlushRunAfterClear(int N) {
  LiftClearLimit();
  RunLengthTablePixel = Prefix;
  int k = 1;
  while (N > 0) {
    if (k == 1) {
      RunLengthTableMax = 1;
      EmitCode(Prefix);
      N -= 1;
    } else if (N >= k) {
      RunLengthTableMax = k;
      EmitCode(BaseCode + k - 2);
      N -= k;
    } else if (N == 1) {
      ++RunLengthTableMax;
      EmitCode(Prefix);
      N = 0;
    } else {
      ++RunLengthTableMax;
      EmitCode(BaseCode + N - 2);
      N = 0;
    }
    k = OutCount == 0 ? 1 : k + 1;
  }
  RestoreClearLimit();
}

void TRLEEncoder::FlushRunByRepeats(int N) {
  // For N = 10, a clear plus 4 codes beats 10 single codes. For N = 3, 2 + 1 is not less than 3.
  if (TriangleCost(N, MaxCodes) + 1 < N) {
    ResetTable();
    FlushRunAfterClear(N);
    return;
  }
  for (int i = 0; i < N; ++i) EmitCode(Prefix);
}

void TRLEEncoder::FlushRunWithTable(int N) {
  const int t = RunLengthTableMax;
  int repeats = N / t;
  int rest = N % t;
  int restCost = rest > 0 ? 1 : 0;
  if (OutCount + repeats + restCost > MaxCodes) {
    repeats = MaxCodes - OutCount;
    rest = N - repeats * t;
    restCost = 1 + TriangleCost(rest, MaxCodes);
  }
  // For N = 10 with t = 4, reuse costs 2 repeats plus 1 rest code, 3 in all, against 1 + 4 = 5
  // after a clear.
  if (1 + TriangleCost(N, MaxCodes) < repeats + restCost) {
    ResetTable();
    FlushRunAfterClear(N);
    return;
  }
  LiftClearLimit();
  for (int i = 0; i < repeats; ++i) EmitCode(BaseCode + t - 2);
  if (rest > 0) {
    // The rest code exists because rest < t. If a repeat reset the table, the rest is rebuilt from
    // scratch instead.
    if (ClearFlag)
      FlushRunAfterClear(rest);
    else if (rest == 1)
      EmitCode(Prefix);
    else
      EmitCode(BaseCode + rest - 2);
  }
  RestoreClearLimit();
}

}  // namespace gif
