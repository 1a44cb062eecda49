/*
 * Raster formats are drawn in full and then written from View.Bitmap; vector formats hook a writer
 * up as the view's Sink, so lines reach the file during drawing.
 */
#include "PictureFile.h"

#include "AtomicFile.h"

void WritePictureFile(TView3D& View, const TStartInputs& Inputs, std::span<const TPatch> Patches,
                      const std::string& Path, TImageFormat Format,
                      const TPictureOptions& Options) {
  if (IsRasterFormat(Format)) {
    StartPicture(View, Inputs, Patches, Options);
    WriteImageFile(View.Bitmap, Path, Format);
    return;
  }
  TAtomicFile File(Path);
  WriteVectorPicture(View, Inputs, Patches, File, Format, Options);
  // Reached only when drawing and finishing threw nothing.
  File.Commit();
}

void WriteVectorPicture(TView3D& View, const TStartInputs& Inputs, std::span<const TPatch> Patches,
                        TByteOutput& Out, TImageFormat Format, const TPictureOptions& Options) {
  const auto Writer = MakeVectorWriter(Format, Out, PictureWidth, PictureHeight);
  // Declared after Writer, so destroyed before it: even when StartPicture throws, View keeps no
  // pointer to a dead writer.
  struct TListen {
    TView3D& View;
    ~TListen() { View.Sink = nullptr; }
  } Listen{View};
  View.Sink = Writer.get();
  StartPicture(View, Inputs, Patches, Options);
  Writer->Finish();
}

void WriteEmptyPage(const std::string& Path, TImageFormat Format) {
  TAtomicFile File(Path);
  MakeVectorWriter(Format, File, PictureWidth, PictureHeight)->Finish();
  File.Commit();
}
