#pragma once

#include <QString>

#include <concepts>

// Every failure site of both programs, as a pair of the code line mark (the
// code written into the events log) and the message shown to the user.
// Messages that carry values hold Qt placeholders (%1, %2) where the values
// go; ReportError fills them in. Texts, spelling included, are the programs'
// own and must not be corrected.
//
//   ReportError(clm::CLM_PausePlayer);
//   ReportError(clm::CLM_PaintCropArea, VideoWidth, VideoHeight);
namespace shell::clm {

struct Mark {
    const char* code;
    const char* message;
};

// Application shell (both programs unless the name says otherwise).
inline constexpr Mark CLM_GetSpecialPath{"CLM_GetSpecialPath", "Could not get standard path"};
inline constexpr Mark CLM_CreateDirs{"CLM_CreateDirs", "Could not create standard output directory."};
inline constexpr Mark CLM_ReadRegistry{"CLM_ReadRegistry", "Could not read data from Registry images"};
inline constexpr Mark CLM_RegistryLoad{"CLM_RegistryLoad", "Could not lload data from Registry"};
inline constexpr Mark CLM_RegDataWrite{"CLM_RegDataWrite", "Error writing settings to Registry"};
inline constexpr Mark CLM_GSLoad_animclip{"CLM_GSLoad", "Could not load Setting Started image"};
inline constexpr Mark CLM_GSLoad_reclip{"CLM_GSLoad", "Could not load Getting Started image."};
inline constexpr Mark CLM_StandardFoldersCreate{"CLM_StandardFoldersCreate", "Could not create standard folders."};
inline constexpr Mark CLM_StdFoldersCreate{"CLM_StdFoldersCreate", "Error creating standard folders"};
inline constexpr Mark CLM_IntToTimeStr{"CLM_IntToTimeStr", "Could not convert integer to time string."};
inline constexpr Mark CLM_GetTimeInMilliseconds{"CLM_GetTimeInMilliseconds", "Could not get time in milliseconds"};
inline constexpr Mark CLM_Int64toTimeString{"CLM_Int64toTimeString", "Could not convert int64 to Time String"};
inline constexpr Mark CLM_GetTimeInMicroSeconds{"CLM_GetTimeInMicroSeconds", "Could not get time in micro seconds"};
inline constexpr Mark CLM_LoadingAVLIB{"CLM_LoadingAVLIB", "IsMouseDown Function Failed"};

// Crop-area editor (both programs): video width, video height.
inline constexpr Mark CLM_PaintCropArea{"CLM_PaintCropArea",
                                        "Error painting Selection Area. BitmapWidth=%1; BitmapHeight=%2"};
inline constexpr Mark CLM_ValuesToCropArea{
    "CLM_ValuesToCropArea", "Error painting Selection Area with edited values. BitmapWidth=%1; BitmapHeight=%2"};

// animclip.
inline constexpr Mark CLM_GetSpecialPath_AppData{"CLM_GetSpecialPath", "Cannot create folder in Application Data"};
inline constexpr Mark CLM_PausePlayer{"CLM_PausePlayer", "Error pause player"};
inline constexpr Mark CLM_Img{"CLM_Img", "Could not create images"};
inline constexpr Mark CLM_PlayerStep{"CLM_PlayerStep", "Error player step"};
inline constexpr Mark CLM_StopButtonClick{"CLM_StopButtonClick", "Error stop playing"};
inline constexpr Mark CLM_Timer3Timer{"CLM_Timer3Timer", "Error on timer"};
inline constexpr Mark CLM_GetGetWidthFromRes{"CLM_GetGetWidthFromRes", "Could not get width from resolution"};
inline constexpr Mark CLM_GetGetHeightFromRes{"CLM_GetGetHeightFromRes", "Could not get height from resolution"};
// The number of the bitmap being captured.
inline constexpr Mark CLM_Timer1Timer{"CLM_Timer1Timer", "Error capturing Flash Player Frames (Bitmap # %1)"};
inline constexpr Mark CLM_FImage{"CLM_FImage", "Error setup FImage"};
// The number of recorded bitmaps.
inline constexpr Mark CLM_ProcessingGIF{"CLM_ProcessingGIF",
                                        "Error converting recorded Bitmaps to GIF (number of bitmaps: %1)"};
inline constexpr Mark CLM_GifAnimateAddImage{"CLM_GifAnimateAddImage", "GifAnimateAddImage function failed"};
// The file path follows "to" without a space.
inline constexpr Mark CLM_GIFSave1{"CLM_GIFSave1", "Cannot save GIF to%1"};
inline constexpr Mark CLM_GIFSave2{"CLM_GIFSave2", "Cannot save GIF to%1"};

// reclip. Where a value is the player's or the encoder's last error text, it
// is the only placeholder.
inline constexpr Mark CLM_FFPlayerLoadAVLib{"CLM_FFPlayerLoadAVLib", "Error Loading AV Lib: %1"};
inline constexpr Mark CLM_VF{"CLM_VF", "Error registering filters."};
inline constexpr Mark CLM_SDlLibLoad{"CLM_SDlLibLoad", "Error loading SDL library"};
inline constexpr Mark CLM_FFPlayerOpen{"CLM_FFPlayerOpen", "Error open file: %1"};
inline constexpr Mark CLM_FFPlayerFileOpen{"CLM_FFPlayerFileOpen", "Could not perrorm action after open file"};
inline constexpr Mark CLM_FFPlayerPosition{"CLM_FFPlayerPosition", "Error changing player position."};
inline constexpr Mark CLM_VideoTrackBarLastChange{"CLM_VideoTrackBarLastChange", "Tackbar Last Change"};
inline constexpr Mark CLM_imgTrimLeftMouseMove{"CLM_imgTrimLeftMouseMove", "Trim Left Error"};
inline constexpr Mark CLM_imgTrimRightMouseMove{"CLM_imgTrimRightMouseMove", "Trim Right Error"};
inline constexpr Mark CLM_DeCrypt{"CLM_DeCrypt", "Could not decrypt formats"};
inline constexpr Mark CLM_LoadFormats{"CLM_LoadFormats", "Error loading formats"};
inline constexpr Mark CLM_DivideOnStrings{"CLM_DivideOnStrings", "Error dividing on strings. "};
inline constexpr Mark CLM_SettingProfile{"CLM_SettingProfile", "Error setting profile"};
inline constexpr Mark CLM_UpadteVideoFilters{"CLM_UpadteVideoFilters", "Error updating video filters."};
inline constexpr Mark CLM_OutDir{"CLM_OutDir", "Could not create output directory"};
inline constexpr Mark CLM_SetCropFilters{"CLM_SetCropFilters", "%1"};
inline constexpr Mark CLM_AddTask{"CLM_AddTask", "Add Task error: %1"};
inline constexpr Mark CLM_SetOutputFile{"CLM_SetOutputFile", "Cannot set output file: %1"};
inline constexpr Mark CLM_SetOutParameters{"CLM_SetOutParameters", "Error settings output parameters"};
inline constexpr Mark CLM_FFVCLException{"CLM_FFVCLException", "FFVCL Terminated with exception: %1"};
inline constexpr Mark CLM_PreviewConvertedFLV{"CLM_PreviewConvertedFLV", "Could not preview converted FLV."};
inline constexpr Mark CLM_FLVCopy{"CLM_FLVCopy", "Error copying file to %1"};

inline QString ValueText(const QString& value) { return value; }
inline QString ValueText(const char* value) { return QString::fromUtf8(value); }
template <std::integral Integer>
QString ValueText(Integer value)
{
    return QString::number(value);
}

// The message of a mark with its values filled in, in one pass, so a value
// that itself contains "%1" is kept as it is.
template <class... Values>
QString MessageOf(const Mark& mark, const Values&... values)
{
    const QString pattern = QString::fromLatin1(mark.message);
    if constexpr (sizeof...(Values) == 0) {
        return pattern;
    } else {
        return pattern.arg(ValueText(values)...);
    }
}

inline QString CodeOf(const Mark& mark) { return QString::fromLatin1(mark.code); }

} // namespace shell::clm
