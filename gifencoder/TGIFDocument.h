// An animated GIF held in memory: header with the logical screen and global
// colour table, frames in file order, each frame with its extension blocks.
// Pictures added as frames are reduced to 256 colours with the document's
// settings; saving writes the exact GIF bytes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gifencoder/Bitmap.h"
#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/NearestColorSearch.h"
#include "gifencoder/PreparedFrame.h"
#include "gifencoder/TGIFDocumentList.h"
#include "gifencoder/TGIFHeader.h"
#include "gifencoder/TGraphic.h"

namespace gif {

class TGIFDocument final : public TGraphic {
 public:
  using TWarningEvent =
      std::function<void(const TGIFDocument& Sender, TGIFSeverity Severity, const std::string& Message)>;

  TGIFDocument();
  ~TGIFDocument() override;
  TGIFDocument(const TGIFDocument&) = delete;
  TGIFDocument& operator=(const TGIFDocument&) = delete;

  // Adds a picture as a new frame (reduced with the document's settings
  // unless it is indexed) and returns its index. Any graphic other than a
  // bitmap fails with "Object type not supported for operation". When the
  // import fails no frame is added.
  int Add(const TGraphic& Source);
  // Adds a picture prepared ahead (PrepareFrame with this document's
  // settings) as a new frame: the same frame and failures as adding the
  // picture itself.
  int Add(PreparedFrame&& Prepared);
  // Appends a frame made for this document.
  int Add(std::unique_ptr<TGIFSubImage> Frame);

  TGIFDocumentList& Images() { return FImages; }
  const TGIFDocumentList& Images() const { return FImages; }
  TGIFHeader& Header() { return FHeader; }
  const TGIFHeader& Header() const { return FHeader; }
  TGIFGlobalColorMap& GlobalColorMap() { return FHeader.ColorMap(); }
  const TGIFGlobalColorMap& GlobalColorMap() const { return FHeader.ColorMap(); }

  bool Empty() const override { return FImages.Count() == 0; }
  int Width() const override { return FHeader.Width(); }
  int Height() const override { return FHeader.Height(); }
  // Fails with "Image width too small for contained frames" when a frame
  // reaches beyond the new value.
  void SetWidth(int Value);
  // Fails with "Image height too small for contained frames" likewise.
  void SetHeight(int Value);

  // The highest version any frame needs; gvUnknown without frames.
  TGIFVersion Version() const;
  int BitsPerPixel() const;
  int ColorResolution() const;
  int BackgroundColorIndex() const { return FHeader.BackgroundColorIndex(); }
  void SetBackgroundColorIndex(int Value);
  TColor BackgroundColor() const;
  void SetBackgroundColor(TColor Color);
  int AspectRatio() const { return FHeader.AspectRatio(); }
  void SetAspectRatio(int Value) { FHeader.SetAspectRatio(Value); }
  // True when some frame's control block has the transparent flag.
  bool IsTransparent() const;

  TColorReduction ColorReduction() const { return FColorReduction; }
  void SetColorReduction(TColorReduction Value) { FColorReduction = Value; }
  TDitherMode DitherMode() const { return FDitherMode; }
  void SetDitherMode(TDitherMode Value) { FDitherMode = Value; }
  TGIFCompression Compression() const { return FCompression; }
  void SetCompression(TGIFCompression Value) { FCompression = Value; }
  int ReductionBits() const { return FReductionBits; }
  // Values outside 3..8 fail with "Invalid Bits Per Pixel value".
  void SetReductionBits(int Value);

  // Removes all frames and the global colours; the screen becomes 0 x 0.
  void Clear();
  // "Unsupported GIF version" for a document without frames, before any byte.
  void SaveToStream(ByteSink& Stream);
  // Checks the document can be written before the file is created.
  void SaveToFile(const std::string& Filename);

  TWarningEvent OnWarning;
  std::function<void()> OnChange;

  void Warning(TGIFSeverity Severity, const std::string& Message) const;
  void NotifyProgress(TProgressStage Stage, int Percent, const std::string& Message) const {
    Progress(Stage, Percent, Message);
  }
  // Storage for the nearest-colour queries of colour reduction, kept so its
  // memory is reused from frame to frame.
  NearestColorSearch& ReductionSearch() { return FReductionSearch; }

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }

  TGIFHeader FHeader;
  TGIFDocumentList FImages;
  TColorReduction FColorReduction = rmNetscape;
  int FReductionBits = 8;
  TDitherMode FDitherMode = dmNearest;
  TGIFCompression FCompression = gcLZW;
  NearestColorSearch FReductionSearch;
};

}  // namespace gif
