/*
 * Implements the document. Frames are added from bitmaps, from prepared frames or as frames built
 * for this document, and each addition is followed by Changed(). Size setters check that every
 * frame still fits. Version, bits per pixel, colour resolution and transparency are folded over
 * the frames. Saving writes header, frames and trailer between two progress notifications, and
 * warnings go to OnWarning when it is set.
 */
#include "gifencoder/TGIFDocument.h"

#include <algorithm>

#include "gifencoder/FileSink.h"
#include "gifencoder/GIFException.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/TGIFTrailer.h"

namespace gif {

namespace {
const char* const kSaving = "Saving...";
}

// Clear puts the header into its cleared state and fires Changed once, even for a new document.
TGIFDocument::TGIFDocument() : FHeader(*this), FImages(*this) { Clear(); }

// Frames are released while every other member of the document still exists.
TGIFDocument::~TGIFDocument() { FImages.Clear(); }

int TGIFDocument::Add(const TGraphic& Source) {
  // Any graphic that is not a Bitmap is rejected.
  const auto* bitmap = dynamic_cast<const Bitmap*>(&Source);
  if (bitmap == nullptr) throw GIFException("Object type not supported for operation");
  auto frame = std::make_unique<TGIFSubImage>(*this);
  frame->Assign(*bitmap);
  const int index = FImages.Add(std::move(frame));
  Changed();
  return index;
}

int TGIFDocument::Add(PreparedFrame&& Prepared) {
  auto frame = std::make_unique<TGIFSubImage>(*this);
  frame->Assign(std::move(Prepared));
  const int index = FImages.Add(std::move(frame));
  Changed();
  return index;
}

int TGIFDocument::Add(std::unique_ptr<TGIFSubImage> Frame) {
  // Rejects a null frame and one built for another document.
  if (!Frame || &Frame->GIFDocument() != this) throw GIFException("Object type not supported for operation");
  const int index = FImages.Add(std::move(Frame));
  Changed();
  return index;
}

void TGIFDocument::SetWidth(int Value) {
  if (Value < 0 || Value > 65535) throw GIFException("Frame bounds exceed 65535 pixels");
  // A frame at Left 10 with Width 100 needs a width of at least 110; the checks run even when the
  // value is unchanged.
  for (int i = 0; i < FImages.Count(); ++i)
    if (FImages[i].Left() + FImages[i].Width() > Value) throw GIFException("Image width too small for contained frames");
  // An unchanged size neither rewrites the header nor fires Changed.
  if (Value == Width()) return;
  FHeader.SetWidth(Value);
  Changed();
}

void TGIFDocument::SetHeight(int Value) {
  if (Value < 0 || Value > 65535) throw GIFException("Frame bounds exceed 65535 pixels");
  for (int i = 0; i < FImages.Count(); ++i)
    if (FImages[i].Top() + FImages[i].Height() > Value)
      throw GIFException("Image height too small for contained frames");
  if (Value == Height()) return;
  FHeader.SetHeight(Value);
  Changed();
}

TGIFVersion TGIFDocument::Version() const {
  if (FImages.Count() == 0) return gvUnknown;
  TGIFVersion version = gv87a;
  // Takes the highest version over the frames and stops scanning as soon as gv89a is reached.
  for (int i = 0; i < FImages.Count() && version != gv89a; ++i) version = std::max(version, FImages[i].GetVersion());
  return version;
}

int TGIFDocument::BitsPerPixel() const {
  int bits = GlobalColorMap().BitsPerPixel();
  for (int i = 0; i < FImages.Count(); ++i) bits = std::max(bits, FImages[i].BitsPerPixel());
  return bits;
}

int TGIFDocument::ColorResolution() const {
  // A global map of 8 bits starts the value at 7; an empty one starts it at -1.
  int resolution = GlobalColorMap().BitsPerPixel() - 1;
  for (int i = 0; i < FImages.Count(); ++i) resolution = std::max(resolution, FImages[i].ColorResolution());
  return resolution;
}

void TGIFDocument::SetBackgroundColorIndex(int Value) {
  const int count = GlobalColorMap().Count();
  // With an empty global map any value from 0 to 255 passes. Otherwise it must be below the count:
  // with 4 colours, 4 warns and becomes 0.
  if ((count > 0 && Value >= count) || Value < 0 || Value > 255) {
    Warning(gsWarning, "Invalid color index");
    Value = 0;
  }
  FHeader.SetBackgroundColorIndex(Value);
}

TColor TGIFDocument::BackgroundColor() const { return GlobalColorMap().EntryColor(BackgroundColorIndex()); }

// Adds the colour to the global map when absent, so this throws when the map is full.
void TGIFDocument::SetBackgroundColor(TColor Color) { SetBackgroundColorIndex(GlobalColorMap().AddUnique(Color)); }

bool TGIFDocument::IsTransparent() const {
  for (int i = 0; i < FImages.Count(); ++i) {
    const TGIFGraphicControlExtension* gce = FImages[i].GraphicControlExtension();
    if (gce != nullptr && gce->Transparent()) return true;
  }
  return false;
}

void TGIFDocument::SetReductionBits(int Value) {
  // A value outside 3..8 throws and keeps the previous setting.
  if (Value < 3 || Value > 8) throw GIFException("Invalid Bits Per Pixel value");
  FReductionBits = Value;
}

void TGIFDocument::Clear() {
  FImages.Clear();
  FHeader.Clear();
  Changed();
}

void TGIFDocument::SaveToStream(ByteSink& Stream) {
  NotifyProgress(psStarting, 0, kSaving);
  try {
    FHeader.SaveToStream(Stream);
    FImages.SaveToStream(Stream);
    TGIFTrailer(*this).SaveToStream(Stream);
  } catch (...) {
    NotifyProgress(psEnding, 0, kSaving);
    throw;
  }
  NotifyProgress(psEnding, 100, kSaving);
}

void TGIFDocument::SaveToFile(const std::string& Filename) {
  // A document that cannot be written must not replace an existing file
  // with an empty one.
  if (Version() == gvUnknown) throw GIFException("Unsupported GIF version");
  FileSink file(Filename);
  SaveToStream(file);
  file.Close();
}

void TGIFDocument::Warning(TGIFSeverity Severity, const std::string& Message) const {
  // Without a callback the warning is dropped.
  if (OnWarning) OnWarning(*this, Severity, Message);
}

}  // namespace gif
