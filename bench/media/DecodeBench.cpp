// Decoding and converting to display pictures, as fast as it goes: our
// decoder (frame threads) and picture converter against
//   ffmpeg -i CLIP -pix_fmt bgra -f null -
// on the same 720p clip. Prints both rates and their ratio (goal: >= 0.9).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "media/engine/InputFile.h"
#include "media/engine/PictureConverter.h"
#include "media/engine/StreamDecoder.h"

namespace {

// Each round times both sides once; main keeps the lowest time of each side over the rounds.
constexpr int kRounds = 3;

// Frames decoded and converted; -1 on failure.
int DecodeAndConvert(const QString& clip)
{
    std::string error;
    auto input = media::InputFile::Open(clip.toStdString(), nullptr, error);
    if (!input)
        return -1;
    AVStream* video = input->VideoStream();
    auto decoder = media::StreamDecoder::Open(video, error);
    if (!decoder)
        return -1;
    // The converter takes the stream's time base, the frame rate and sample aspect ratio
    // libavformat guesses, and the file's mirroring and rotation as its turn.
    media::PictureConverter converter("", video->time_base, av_guess_frame_rate(input->Context(), video, nullptr),
                                      av_guess_sample_aspect_ratio(input->Context(), video, nullptr),
                                      media::PictureTurn{input->Info().mirrored, input->Info().rotation_deg});
    // One packet and one frame serve the whole run; the unref calls below empty them between uses.
    media::PacketPtr packet = media::MakePacket();
    media::FramePtr frame = media::MakeFrame();
    std::vector<media::ConvertedPicture> pictures;
    int count = 0;
    // Drains every frame the decoder holds until Receive returns a negative value. The count adds
    // up converted pictures, not decoded frames, so it only equals the frame count when each frame
    // yields exactly one picture.
    const auto take = [&] {
        while (decoder->Receive(frame.get()) >= 0) {
            // Cleared first so that pictures.size() counts only this frame's output.
            pictures.clear();
            if (!converter.Convert(frame.get(), pictures, error))
                return false;
            av_frame_unref(frame.get());
            count += static_cast<int>(pictures.size());
        }
        return true;
    };
    // Reads until ReadPacket returns a negative value; packets of other streams, such as the
    // sound, are only released.
    while (input->ReadPacket(packet.get()) >= 0) {
        if (packet->stream_index == video->index) {
            decoder->Send(packet.get());
            if (!take())
                return -1;
        }
        av_packet_unref(packet.get());
    }
    // A null packet tells the decoder the stream has ended, so the last take drains the frames it
    // still holds.
    decoder->Send(nullptr);
    return take() ? count : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString clip = bench::Make720pClip(dir.path(), 10);
    if (clip.isEmpty())
        return 1;
    // The ffmpeg side prints no count, so its rate uses this ffprobe count of the clip's frames.
    const int frames = bench::CountFrames(clip);
    // Starts far above any real time, so the first round's times replace it.
    double peerBest_s = 1e9;
    double oursBest_s = 1e9;
    int decoded = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double peer_s = bench::TimeFfmpeg_s({"-i", clip, "-pix_fmt", "bgra", "-f", "null", "-"});
        QElapsedTimer timer;
        timer.start();
        decoded = DecodeAndConvert(clip);
        // This time includes opening the file and decoder, just as ffmpeg's time includes starting
        // its process.
        const double ours_s = timer.nsecsElapsed() / 1e9;
        if (peer_s < 0 || decoded < 0)
            return 1;
        peerBest_s = std::min(peerBest_s, peer_s);
        oursBest_s = std::min(oursBest_s, ours_s);
    }
    const double peerFps = frames / peerBest_s;
    // Uses the last round's picture count. For example, 300 frames in 1.00 s for ffmpeg and 300
    // pictures in 1.10 s here give 300 and 272.7 fps, a ratio of 0.91.
    const double oursFps = decoded / oursBest_s;
    std::printf("decode+convert 1280x720 H.264, %d frames (best of %d)\n", frames, kRounds);
    std::printf("  ffmpeg -pix_fmt bgra -f null: %.3f s  %.1f fps\n", peerBest_s, peerFps);
    std::printf("  engine decoder + converter:   %.3f s  %.1f fps (%d pictures)\n", oursBest_s, oursFps, decoded);
    std::printf("  ratio (ours / ffmpeg): %.2f  (goal >= 0.90)\n", oursFps / peerFps);
    return 0;
}
